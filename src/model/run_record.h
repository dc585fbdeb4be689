#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kivra {

// "Run.tsv": the record a run leaves in its project folder when it commits its files.
inline constexpr const char* RunRecordName = "Run.tsv";

// What a run records about itself: when it started and how it was asked for (the command line, or
// the settings of the desktop's forms), in the order given.
struct RunRecord {
    std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
    std::vector<std::pair<std::string, std::string>> facts;

    void add(std::string field, std::string value) { facts.emplace_back(std::move(field), std::move(value)); }
};

// A file the run put in place and its size in bytes.
struct RecordedFile {
    std::string path;
    std::uintmax_t bytes = 0;
};

// The text of Run.tsv: UTF-8, tab-separated, one header line ("field", "value", "bytes"), LF; a row
// for the program, the start and end times (UTC, ISO 8601), each fact, and each file written (named
// relative to folder when inside it, else by its absolute path) with its size. Tabs and line breaks inside a
// value become blanks.
std::string runRecordText(const RunRecord& record, const std::string& folder,
                          const std::vector<RecordedFile>& files,
                          std::chrono::system_clock::time_point ended);

// The files a Run.tsv text lists, as written in it (relative to its folder when inside it).
std::vector<std::string> recordedFileNames(const std::string& text);

// The command line of a program run, words joined by blanks (a word with a blank or a quote quoted).
std::string commandLineText(int argc, const char* const* argv);

}  // namespace kivra
