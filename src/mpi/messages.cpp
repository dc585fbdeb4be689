#include "mpi/messages.h"

#include "simulation/byte_buffer.h"

namespace kivra::mpi {
namespace {

Status malformed(const char* what) {
    return Status::error(std::string("A message between the ranks of the run is damaged: ") + what);
}

}  // namespace

std::string encodeBlock(const JobBlock& block) {
    ByteWriter w;
    w.put(block.first);
    w.put(block.count);
    return w.take();
}

Status decodeBlock(std::string_view bytes, JobBlock& block) {
    ByteReader r(bytes);
    if (!r.get(block.first) || !r.get(block.count) || !r.atEnd()) return malformed("block of jobs");
    return {};
}

std::string encodeResults(const JobBlock& block, const std::vector<std::string>& results) {
    ByteWriter w;
    w.put(block.first);
    w.put(block.count);
    for (const std::string& result : results) w.putText(result);
    return w.take();
}

Status decodeResults(std::string_view bytes, JobBlock& block, std::vector<std::string>& results) {
    ByteReader r(bytes);
    results.clear();
    if (!r.get(block.first) || !r.get(block.count)) return malformed("results of a block");
    // Every result carries at least its length, which bounds the count before anything is reserved.
    if (block.count > bytes.size() / sizeof(std::uint64_t)) return malformed("results of a block");
    results.resize(block.count);
    for (std::string& result : results)
        if (!r.getText(result)) return malformed("results of a block");
    if (!r.atEnd()) return malformed("results of a block");
    return {};
}

std::string rankFailure(int rank, const std::string& host, const std::string& message) {
    std::string text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return "Rank " + std::to_string(rank) + " on " + host + ": " + text;
}

}  // namespace kivra::mpi
