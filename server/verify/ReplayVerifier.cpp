/*
 * Checks a replay by handing it to a child process under one deadline. Check decodes the text,
 * waits for a slot and calls RunChecker, which feeds the child through one pipe, collects its
 * answer from another and reaps it. The deadline is set on entry, so time spent waiting for a slot
 * is taken from the time left for playing. The count of running children is shared between threads
 * and is touched only under the mutex.
 */
#include "server/verify/ReplayVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "formats/base64/Base64.h"

extern char** environ;

namespace vs {
namespace {

using Clock = std::chrono::steady_clock;

// The checker's answer is one short line; anything longer is not one.
constexpr std::size_t kMaxAnswerBytes = 4096;

// Closes its descriptor on every way out of RunChecker. Close may be called early and again by the
// destructor, since fd becomes -1; a copy would close the same descriptor twice.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Never negative, because poll takes a negative timeout as waiting forever. A remainder under one
// millisecond rounds down to 0.
int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

ReplayVerifier::ReplayVerifier(ReplayLimits l, std::string p) : limits(l), program(std::move(p)) {
    // With zero slots the wait in Check could never succeed.
    if (limits.concurrent == 0) limits.concurrent = 1;
}

ReplayOutcome ReplayVerifier::Check(std::string_view base64Text) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    // Compares text lengths first, so an oversized upload is refused before any decoding.
    if (base64Text.size() > veltrane::base64::EncodedLength(limits.maxReplayBytes))
        return ReplayOutcome::Failed("the replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes");
    auto bytes = veltrane::base64::Decode(base64Text, limits.maxReplayBytes);
    if (!bytes) return ReplayOutcome::Failed("the replay is not base64");
    {
        std::unique_lock lock(mutex);
        if (!freed.wait_until(lock, deadline, [&] { return running < limits.concurrent; }))
            return ReplayOutcome::Failed("no checker was free in time");
        ++running;
    }
    // Runs without the lock; holding it would let only one check run at a time.
    ReplayOutcome outcome = RunChecker(*bytes, deadline);
    {
        std::lock_guard lock(mutex);
        --running;
    }
    freed.notify_one();
    return outcome;
}

ReplayOutcome ReplayVerifier::RunChecker(const std::string& bytes, Clock::time_point deadline) {
    int input[2], output[2];
    // Close-on-exec keeps these ends out of children spawned by other threads. One that inherited
    // inWrite would hold this checker's input open and delay its end of file. The dup2 copies made
    // for the child do not carry the flag.
    if (::pipe2(input, O_CLOEXEC) != 0) return ReplayOutcome::Failed("cannot start the checker");
    Fd inRead{input[0]}, inWrite{input[1]};
    if (::pipe2(output, O_CLOEXEC) != 0) return ReplayOutcome::Failed("cannot start the checker");
    Fd outRead{output[0]}, outWrite{output[1]};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.fd, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string moves = std::to_string(limits.maxMoves);
    // A timeout of 30000 ms gives 31 seconds, and 500 ms gives 1, never the 0 that the command
    // refuses.
    const std::string seconds = std::to_string(limits.timeoutMs / 1000 + 1);
    std::vector<char*> argv = {const_cast<char*>("veltrane-server"),
                               const_cast<char*>("check-replay"),
                               const_cast<char*>("--max-moves"),
                               const_cast<char*>(moves.c_str()),
                               const_cast<char*>("--cpu-seconds"),
                               const_cast<char*>(seconds.c_str()),
                               nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return ReplayOutcome::Failed("cannot start the checker");
    // The child has its own copies now. If the parent kept outWrite open, reading the answer would
    // never reach end of file.
    inRead.Close();
    outWrite.Close();
    ::fcntl(inWrite.fd, F_SETFL, O_NONBLOCK);

    std::string answer;
    std::size_t written = 0;
    bool timedOut = false;
    // Writing and reading share one loop, since a large replay may not fit in the pipe at once.
    // The non-blocking write takes what fits, and the deadline is looked at again on each pass.
    for (;;) {
        pollfd fds[2] = {{outRead.fd, POLLIN, 0}, {inWrite.fd, POLLOUT, 0}};
        const nfds_t count = inWrite.fd >= 0 ? 2 : 1;
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, count, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(inWrite.fd, bytes.data() + written, bytes.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) written = bytes.size();  // it stopped reading
            // The checker reads until end of file, so closing the pipe is what lets it start
            // playing. An empty replay gets here with its first write of 0 bytes.
            if (written == bytes.size()) inWrite.Close();                            // end of the replay
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[1024];
            const ssize_t n = ::read(outRead.fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // the checker finished
            answer.append(chunk, static_cast<std::size_t>(n));
            if (answer.size() > kMaxAnswerBytes) break;
        }
    }
    int status = 0;
    // The child is not yet reaped, so its pid cannot have been reused. The wait below runs in
    // every case and leaves no zombie.
    if (timedOut || answer.size() > kMaxAnswerBytes) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, or the SIGKILL sent above would be reported as the checker's own
    // failure.
    if (timedOut)
        return ReplayOutcome::Failed("the replay took longer than " + std::to_string(limits.timeoutMs) + " ms");
    if (WIFSIGNALED(status))
        return ReplayOutcome::Failed("the checker stopped with signal " + std::to_string(WTERMSIG(status)));
    // The exit status is not consulted; the line decides. A child that printed nothing yields an
    // empty answer, which FromLine turns into a failure.
    return ReplayOutcome::FromLine(answer.substr(0, answer.find('\n')));
}

}  // namespace vs
