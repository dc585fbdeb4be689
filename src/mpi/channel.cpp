#include "mpi/channel.h"

#include <chrono>
#include <thread>

namespace kivra::mpi {

bool Channel::receive(int source, Message& message) {
    int arrived = 0;
    MPI_Status status;
    MPI_Iprobe(source, MPI_ANY_TAG, comm_, &arrived, &status);
    if (!arrived) return false;
    int size = 0;
    MPI_Get_count(&status, MPI_BYTE, &size);
    message.source = status.MPI_SOURCE;
    message.tag = static_cast<Tag>(status.MPI_TAG);
    message.bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    MPI_Recv(message.bytes.data(), size, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, comm_,
             MPI_STATUS_IGNORE);
    return true;
}

void Channel::sendNow(int destination, Tag tag, const std::string& bytes) {
    MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, destination, static_cast<int>(tag),
             comm_);
}

void Channel::send(int destination, Tag tag, std::string bytes) {
    PendingSend& send = pending_.emplace_back();
    send.bytes = std::move(bytes);
    MPI_Isend(send.bytes.data(), static_cast<int>(send.bytes.size()), MPI_BYTE, destination,
              static_cast<int>(tag), comm_, &send.request);
}

bool Channel::progressSends() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        int done = 0;
        MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
        it = done ? pending_.erase(it) : std::next(it);
    }
    return pending_.empty();
}

void Channel::waitForSends() {
    while (!progressSends()) std::this_thread::sleep_for(std::chrono::microseconds(IdlePauseMicroseconds));
}

}  // namespace kivra::mpi
