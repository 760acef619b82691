// Start to first frame on a Wayland compositor (the one $WAYLAND_DISPLAY names): from starting the
// program until the compositor receives the commit of a frame that shows BENCH_WAYLAND_PIXEL
// (RRGGBB) at BENCH_WAYLAND_AT ("X,Y", in the buffer's pixels). The program (BENCH_WAYLAND_PROGRAM,
// with the arguments in BENCH_WAYLAND_ARGS, one word) connects to a relay of ours in front of the
// compositor, which passes every byte and descriptor on unchanged and reads the shared-memory
// buffers that the program commits, as the compositor would. Also the program's resident memory
// at that moment.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/committed_frames.h"
#include "bench/started_program.h"

namespace {

using Clock = std::chrono::steady_clock;

// The most descriptors one relayed read can carry; it sizes the control buffer that the receive
// and the send share.
constexpr std::size_t kMaxFds = 28;
constexpr int kAcceptTimeoutMs = 5000;
constexpr int kFrameTimeoutMs = 10000;

struct Target {
    std::string program;
    std::string argument;
    bench::Pixel pixel;
};

// Unset variables fall back to no program, no argument and a white pixel at 0,0; the empty program
// name is refused later, by the benchmark itself.
Target target() {
    char const* const program = std::getenv("BENCH_WAYLAND_PROGRAM");
    char const* const argument = std::getenv("BENCH_WAYLAND_ARGS");
    char const* const pixel = std::getenv("BENCH_WAYLAND_PIXEL");
    char const* const at = std::getenv("BENCH_WAYLAND_AT");
    Target t{program ? program : "",
             argument ? argument : "",
             {pixel ? std::uint32_t(std::strtoul(pixel, nullptr, 16)) : 0xFFFFFFu, 0, 0}};
    // Only the numbers that parse are stored: "120" sets x and leaves y at 0.
    if (at) {
        std::sscanf(at, "%d,%d", &t.pixel.x, &t.pixel.y);
    }
    return t;
}

sockaddr_un address_of(std::string const& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return address;
}

// Gives the place of both sockets, the relay's own and the compositor's, so the started program
// finds the relay by its bare name in the same directory.
std::string runtime_path(char const* name) {
    char const* const runtime = std::getenv("XDG_RUNTIME_DIR");
    return std::string(runtime ? runtime : "/tmp") + "/" + name;
}

// Passes one read from `from` to `to` whole, descriptors with it; its bytes and descriptors in
// `data` and `fds` (the caller closes them). False when `from` has closed.
bool relay(int from, int to, std::vector<std::uint8_t>& data, std::vector<int>& fds) {
    // The previous call shrank the buffer to what it had read, so it is brought back to full size
    // before each read.
    data.resize(65536);
    fds.clear();
    // The CMSG macros read and write headers in place, so the bytes need a header's alignment.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxFds)];
    iovec io{data.data(), data.size()};
    msghdr in{};
    in.msg_iov = &io;
    in.msg_iovlen = 1;
    in.msg_control = control;
    in.msg_controllen = sizeof control;
    // Received descriptors are marked close-on-exec, so a program started later does not inherit
    // them.
    ssize_t const n = recvmsg(from, &in, MSG_CMSG_CLOEXEC);
    if (n <= 0) {
        return false;
    }
    data.resize(std::size_t(n));
    for (cmsghdr* c = CMSG_FIRSTHDR(&in); c != nullptr; c = CMSG_NXTHDR(&in, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            auto const* first = reinterpret_cast<int const*>(CMSG_DATA(c));
            // The payload length divided by the size of an int gives the count. With a 16-byte
            // header, two descriptors make cmsg_len 24, and (24 - 16) / 4 = 2.
            fds.insert(fds.end(), first, first + (c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        }
    }
    io = {data.data(), data.size()};
    msghdr out{};
    out.msg_iov = &io;
    out.msg_iovlen = 1;
    if (!fds.empty()) {
        out.msg_control = control;
        // The buffer can be reused because the descriptors were copied out above. CMSG_SPACE
        // counts the padding after the payload and CMSG_LEN does not: for one descriptor on 64-bit
        // Linux, 24 against 20.
        out.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* const c = CMSG_FIRSTHDR(&out);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    }
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the benchmark. A short send counts as failure too.
    return sendmsg(to, &out, MSG_NOSIGNAL) == n;
}

// Received descriptors are this process's own duplicates. The peer got its own with the send, so
// closing them here takes nothing from it, while keeping them would use up the descriptor limit.
void close_all(std::vector<int>& fds) {
    for (int fd : fds) {
        close(fd);
    }
    fds.clear();
}

// Serves one client until a commit of its shows the target; false when it ended or timed out.
bool relay_until_frame(int client, int server, Target const& t) {
    bench::CommittedFrames frames(t.pixel);
    std::vector<std::uint8_t> data;
    std::vector<int> fds;
    auto const deadline = Clock::now() + std::chrono::milliseconds(kFrameTimeoutMs);
    while (Clock::now() < deadline) {
        pollfd polled[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        // Each wait may take the full timeout, and the deadline is checked only between waits, so
        // the waiting can last almost twice kFrameTimeoutMs.
        if (poll(polled, 2, kFrameTimeoutMs) <= 0) {
            return false;
        }
        // Any event counts, not only POLLIN: a hang-up also leads to a read, which then reports
        // the closed end.
        if (polled[1].revents != 0) {
            bool const passed = relay(server, client, data, fds);
            close_all(fds);
            if (!passed) {
                return false;
            }
        }
        if (polled[0].revents != 0) {
            bool const passed = relay(client, server, data, fds);
            // The bytes are passed on before they are examined, so the compositor already has the
            // commit when this returns true. The descriptors are closed only after add has been
            // given them.
            bool const shown = passed && frames.add(data.data(), data.size(), fds);
            close_all(fds);
            if (!passed || shown) {
                return shown;
            }
        }
    }
    return false;
}

int connect_to(std::string const& path) {
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un const address = address_of(path);
    if (connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

pid_t start(Target const& t, std::string const& display) {
    std::vector<std::string> strings;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!std::string_view(*e).starts_with("WAYLAND_DISPLAY=")) {
            strings.emplace_back(*e);
        }
    }
    // Added before any pointer is taken below, because growing the vector can move the strings and
    // leave the pointers dangling.
    strings.push_back("WAYLAND_DISPLAY=" + display);
    std::vector<char*> env;
    env.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        env.push_back(s.data());
    }
    env.push_back(nullptr);
    // argv needs writable characters and the target is const, so copies are passed; they live
    // until start_program returns.
    std::string program = t.program;
    std::string argument = t.argument;
    std::vector<char*> argv{program.data()};
    if (!argument.empty()) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    return bench::start_program(program, argv.data(), env.data());
}

void BM_WaylandStartToFirstFrame(benchmark::State& state) {
    Target const t = target();
    char const* const upstream = std::getenv("WAYLAND_DISPLAY");
    // The process id keeps two benchmark runs at the same time from sharing a socket.
    std::string const name = "bench-start-" + std::to_string(getpid());
    std::string const path = runtime_path(name.c_str());
    int const listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un const address = address_of(path);
    // bind fails when the path exists, so a socket left by an earlier process with the same id is
    // removed first.
    unlink(path.c_str());
    if (t.program.empty() || upstream == nullptr ||
        bind(listener, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0) {
        state.SkipWithError("needs BENCH_WAYLAND_PROGRAM, WAYLAND_DISPLAY and XDG_RUNTIME_DIR");
        close(listener);
        return;
    }
    double resident = 0;
    for (auto _ : state) {
        auto const started = Clock::now();
        pid_t const pid = start(t, name);
        pollfd waiting{listener, POLLIN, 0};
        // The socket is listening before the program starts, so an early connection waits in the
        // queue. Polling first means a program that never connects costs kAcceptTimeoutMs instead
        // of blocking in accept4.
        int const client = pid < 0 || poll(&waiting, 1, kAcceptTimeoutMs) <= 0
                               ? -1
                               : accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        // Each run gets its own connection to the compositor, as the program would have without
        // the relay.
        int const server = client < 0 ? -1 : connect_to(runtime_path(upstream));
        bool const shown = server >= 0 && relay_until_frame(client, server, t);
        // Taken before the memory reading and the shutdown, so neither counts towards the start
        // time.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        if (shown) {
            // Must come before the kill, while the process still has memory to measure.
            resident += bench::resident_mib(pid);
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Reaps the child, so no zombie is left and the next run starts after this one has
            // ended.
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {client, server}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        if (!shown) {
            state.SkipWithError("the program showed no such frame");
            break;
        }
    }
    close(listener);
    unlink(path.c_str());
    // The sum is divided by the number of iterations: 800 MiB over 20 runs is shown as 40.
    state.counters["resident_MiB"] =
        benchmark::Counter(resident, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WaylandStartToFirstFrame)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
