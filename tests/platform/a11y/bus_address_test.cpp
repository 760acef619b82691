// A bus address answers only when a socket of one of its entries takes a connection: a missing
// socket, or one that is bound but refuses, leaves the module unloaded; a transport that only the
// bridge can try is left to it.
#include "platform/a11y/bus_address.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace {

// Checks address_answers against real Unix sockets. SetUp opens the sockets, Resolve swaps the @
// marks in a case's address for their paths or names, and the one test compares the answer with
// the expected flag. The cases stay plain constants because the real paths hold the process id and
// are known only at run time. TearDown closes the sockets and deletes their folder.
struct Case {
    std::string name;
    std::string address;  // "@live", "@escaped-live", "@refusing", "@missing", "@abstract"
    bool answers;
};

void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

// A listening socket, one bound without listening (it refuses), a path with none, and a
// listening socket of the abstract namespace.
class BusAddressTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder
        // and abstract name.
        folder_ = std::filesystem::temp_directory_path() /
                  ("a11y-address-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        live_ = Bound(Path("live"), false);
        // Nothing ever calls accept: the kernel completes a connection into the backlog, so
        // listening is enough for a connect to succeed.
        ASSERT_EQ(listen(live_, 1), 0);
        refusing_ = Bound(Path("refusing"), false);
        abstract_ = Bound(AbstractName(), true);
        ASSERT_EQ(listen(abstract_, 1), 0);
    }
    void TearDown() override {
        // Closing the last descriptor frees the abstract name, but a path socket leaves its file
        // behind, hence the removal of the folder below.
        for (int fd : {live_, refusing_, abstract_}) {
            close(fd);
        }
        std::filesystem::remove_all(folder_);
    }

    std::string Path(char const* name) const { return (folder_ / name).string(); }
    static std::string AbstractName() { return "a11y-address-test-" + std::to_string(getpid()); }

    static int Bound(std::string const& name, bool abstract) {
        int const fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts after a leading zero byte, a path at byte 0. For a name of 3
        // characters both lengths are the offset plus 4: the extra byte is the leading zero in one
        // and the terminator in the other. An abstract name is compared over its full length, so a
        // stray trailing byte would make it a different name.
        std::size_t const start = abstract ? 1 : 0;
        name.copy(address.sun_path + start, sizeof address.sun_path - 1 - start);
        auto const length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start +
                                                   name.size() + (abstract ? 0 : 1));
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0) << name;
        return fd;
    }

    // The case's address with the fixture's sockets put in.
    std::string Resolve(std::string address) const {
        std::string escaped = Path("live");
        // Ends because "%2f" holds no slash: "/tmp/live" becomes "%2ftmp%2flive".
        for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/')) {
            escaped.replace(at, 1, "%2f");
        }
        // "@abstract-gone" matches the mark "@abstract" and becomes the bound name plus "-gone",
        // which no socket holds.
        for (auto const& [mark, value] :
             {std::pair{"@escaped-live", escaped}, std::pair{"@live", Path("live")},
              std::pair{"@refusing", Path("refusing")}, std::pair{"@missing", Path("missing")},
              std::pair{"@abstract", AbstractName()}}) {
            for (std::size_t at = address.find(mark); at != std::string::npos;
                 at = address.find(mark)) {
                address.replace(at, std::string(mark).size(), value);
            }
        }
        return address;
    }

    std::filesystem::path folder_;
    int live_ = -1;
    int refusing_ = -1;
    int abstract_ = -1;
};

TEST_P(BusAddressTest, AnswersOnlyWhereASocketTakesAConnection) {
    std::string const address = Resolve(GetParam().address);
    EXPECT_EQ(platform::a11y::address_answers(address), GetParam().answers) << address;
}

// The tcp entry and the unix entry without a socket expect true with nothing listening for them,
// while an empty address has no entry to leave to the bridge.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusAddressTest,
    ::testing::Values(Case{"ListeningPath", "unix:path=@live", true},
                      Case{"ListeningPathWithAGuid", "unix:path=@live,guid=0123456789abcdef", true},
                      Case{"GuidBeforeThePath", "unix:guid=0123456789abcdef,path=@live", true},
                      Case{"MissingPath", "unix:path=@missing", false},
                      Case{"RefusingPath", "unix:path=@refusing", false},
                      Case{"ListeningAbstract", "unix:abstract=@abstract", true},
                      Case{"MissingAbstract", "unix:abstract=@abstract-gone", false},
                      Case{"DeadThenLive", "unix:path=@missing;unix:path=@live", true},
                      Case{"AllDead", "unix:path=@missing;unix:path=@refusing", false},
                      Case{"EscapedSlashes", "unix:path=@escaped-live", true},
                      Case{"OtherTransport", "tcp:host=localhost,port=1", true},
                      Case{"UnixWithoutASocket", "unix:runtime=yes", true},
                      Case{"Empty", "", false}),
    [](auto const& info) { return info.param.name; });

}  // namespace
