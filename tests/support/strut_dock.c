/* A panel for tests under a window manager: a dock window along the top or the bottom of
 * the screen that holds its strip with _NET_WM_STRUT_PARTIAL, as a desktop's panel does.
 * Runs until it is killed.
 * Usage: strut_dock top|bottom HEIGHT */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
    if (argc != 3 || (strcmp(argv[1], "top") != 0 && strcmp(argv[1], "bottom") != 0) || atoi(argv[2]) <= 0) {
        fprintf(stderr, "usage: strut_dock top|bottom HEIGHT\n");
        return 2;
    }
    const int top = strcmp(argv[1], "top") == 0;
    const int height = atoi(argv[2]);
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "strut_dock: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int y = top ? 0 : DisplayHeight(display, screen) - height;
    Window dock = XCreateSimpleWindow(display, RootWindow(display, screen), 0, y, (unsigned)width,
                                      (unsigned)height, 0, 0, 0x202020);
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dock_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, dock, type, XA_ATOM, 32, PropModeReplace, (unsigned char *)&dock_type, 1);
    /* left, right, top, bottom, then the start and end of each strip */
    long strut[12] = {0};
    if (top) {
        strut[2] = height;
        strut[9] = width - 1;
    } else {
        strut[3] = height;
        strut[11] = width - 1;
    }
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)strut, 12);
    XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)strut, 4);
    XMapWindow(display, dock);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
