// The held-key filter leaves SDL as the host had it: system messages reach the host only
// when it had asked SDL for them, and SDL_SYSWMEVENT's state is the host's after the run.
// (What the filter does with keys: the HeldKeys tests of window_place_test.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

#include <SDL_syswm.h>  // last: on X11 it brings in Xlib's macros

namespace {

// The mark of the messages the test pushes; a real video driver sends others besides.
constexpr unsigned long kMark = 0x766c;

int system_messages_seen = 0;  // all of them
int marked_messages_seen = 0;  // those the test pushed

bool is_marked(const SDL_SysWMmsg *msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (msg && msg->subsystem == SDL_SYSWM_X11) return msg->msg.x11.event.xany.serial == kMark;
#endif
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
    if (msg && msg->subsystem == SDL_SYSWM_WINDOWS) return msg->msg.win.wParam == kMark;
#endif
    return false;
}

// The host's own event filter, in place before the run.
int SDLCALL host_filter(void *, SDL_Event *event) {
    if (event->type == SDL_SYSWMEVENT) {
        ++system_messages_seen;
        if (is_marked(event->syswm.msg)) ++marked_messages_seen;
    }
    return 1;
}

// A system message that says nothing about keys, pushed as SDL pushes one.
void push_system_message() {
    SDL_SysWMmsg msg{};
    SDL_VERSION(&msg.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = PropertyNotify;
    msg.msg.x11.event.xany.serial = kMark;
#elif defined(SDL_VIDEO_DRIVER_WINDOWS)
    msg.subsystem = SDL_SYSWM_WINDOWS;
    msg.msg.win.msg = WM_NULL;
    msg.msg.win.wParam = kMark;
#endif
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &msg;
    SDL_PushEvent(&e);  // the filters read it at once
}

TEST(HeldKeys, SystemMessagesAndTheirEventStateAreTheHosts) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    struct Row {
        const char *what;
        int host_state;     // SDL_SYSWMEVENT as the host left it before the run
        bool passed_on;     // the host sees system messages during the run
    } rows[] = {
        {"a host that had them off gets none (SDL would have made none)", SDL_DISABLE, false},
        {"a host that had them on gets every one", SDL_ENABLE, true},
    };
    for (const Row &row : rows) {
        // The host keeps SDL's event loop alive around the run, with a filter of its own.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        SDL_SetEventFilter(host_filter, nullptr);
        SDL_EventState(SDL_SYSWMEVENT, row.host_state);
        system_messages_seen = marked_messages_seen = 0;
        int state_in_run = -1;
        vt::Host host;
        host.status = [&](vl_status &, int call) {
            if (call == 1) {
                state_in_run = SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY);
                for (int i = 0; i < 3; ++i) push_system_message();
            }
            if (call == 2) vt::push_quit();
        };
        EXPECT_EQ(vt::run_host(ini, host), VL_EXIT_QUIT) << row.what;
        EXPECT_EQ(state_in_run, SDL_ENABLE) << row.what << ": the filter reads them during the run";
        // The three pushed, and with a real video driver the system's own as well.
        EXPECT_EQ(marked_messages_seen, row.passed_on ? 3 : 0) << row.what;
        if (!row.passed_on) {
            EXPECT_EQ(system_messages_seen, 0) << row.what;
        }
        EXPECT_EQ(SDL_EventState(SDL_SYSWMEVENT, SDL_QUERY), row.host_state) << row.what << ": restored after the run";
        SDL_EventFilter filter = nullptr;
        void *userdata = nullptr;
        EXPECT_TRUE(SDL_GetEventFilter(&filter, &userdata) && filter == host_filter) << row.what;
        SDL_SetEventFilter(nullptr, nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

} // namespace
