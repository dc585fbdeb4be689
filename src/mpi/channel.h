#pragma once

#include <mpi.h>

#include <list>
#include <string>

#include "mpi/messages.h"

namespace kivra::mpi {

// The largest message MPI counts in one call.
inline constexpr std::size_t MaxMessageBytes = 2147483647;

// One message as it arrived.
struct Message {
    int source = -1;
    Tag tag = Tag::Done;
    std::string bytes;
};

// Point-to-point messages of a run over one communicator, all from the thread that started MPI.
class Channel {
  public:
    explicit Channel(MPI_Comm comm) : comm_(comm) {}
    ~Channel() { waitForSends(); }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // A message from source (MPI_ANY_SOURCE: any rank) if one has arrived; never waits for one.
    bool receive(int source, Message& message);
    // Sends a short message (a block, a stop, done): delivered at once, the bytes are not kept.
    void sendNow(int destination, Tag tag, const std::string& bytes = {});
    // Sends a message (at most MaxMessageBytes) without waiting for it to be received; the bytes are
    // kept until it was.
    void send(int destination, Tag tag, std::string bytes);
    // Completes what was sent; true when nothing is left on the way.
    bool progressSends();
    // Waits until every send completed, sleeping between the checks.
    void waitForSends();

  private:
    struct PendingSend {
        std::string bytes;
        MPI_Request request = MPI_REQUEST_NULL;
    };
    MPI_Comm comm_;
    std::list<PendingSend> pending_;
};

// The pause of a loop that found nothing to do: short enough to answer a rank at once, long enough
// not to take a core from the workers.
inline constexpr int IdlePauseMicroseconds = 500;

}  // namespace kivra::mpi
