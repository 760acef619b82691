// The X11 backend keeps the backend interface's contract: the same table as the headless one.
#include "tests/platform/backend/contract_cases.h"
#include "tests/platform/backend/x11/backend_fixture.h"

namespace x11_test {
namespace {

class ContractTest : public BackendTest,
                     public ::testing::WithParamInterface<backend_contract::Case> {
protected:
    // Top-level windows on the server, as the peer sees them once the backend's requests are in.
    std::size_t windows_on_server() const {
        sync();
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(peer.display(), DefaultRootWindow(peer.display()), &root, &parent, &children,
                   &count);
        XFree(children);
        return count;
    }
};

TEST_P(ContractTest, Call) {
    platform::SurfaceId const live = create();
    backend->show(live, true);
    backend_contract::Subject const subject{*backend, live, kWidth, kHeight};
    backend_contract::check(GetParam(), subject, "X11Backend",
                            [this] { return windows_on_server(); });
}

INSTANTIATE_TEST_SUITE_P(Contract, ContractTest, ::testing::ValuesIn(backend_contract::cases()),
                         backend_contract::case_name);

}  // namespace
}  // namespace x11_test
