/* A minimal C host: the launcher window until the player quits, a ROM chosen by dropping
 * it on the window, what each request would start, and what to do when the library
 * reports a failure. Build: cc minimal_host.c $(pkg-config --cflags --libs vorla_ui)
 * Usage: minimal_host [SETTINGS_PATH]. Without one the settings live in the per-user
 * folder (%APPDATA%\VorlaRecomp on Windows, $XDG_CONFIG_HOME/VorlaRecomp or
 * ~/.config/VorlaRecomp elsewhere), or beside the program when portable.txt is there. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <direct.h>
#define make_folder(path) _mkdir(path)
#define SEPARATOR "\\"
#else
#include <sys/stat.h>
#define make_folder(path) mkdir(path, 0700)
#define SEPARATOR "/"
#endif

#include <vorla_ui.h>

/* The default settings path into `path`: beside the program (its folder from argv[0])
 * when portable.txt is there, else in the per-user folder, made when missing. */
static void default_settings_path(const char *program, char *path, size_t size) {
    const char *slash = strrchr(program, SEPARATOR[0]);
    const int folder = slash ? (int)(slash - program) : 1;
    const char *base = getenv("XDG_CONFIG_HOME");
    char folder_path[1024];
    FILE *mark;
    snprintf(path, size, "%.*s" SEPARATOR "portable.txt", folder, slash ? program : ".");
    mark = fopen(path, "r");
    if (mark) {
        fclose(mark);
        snprintf(path, size, "%.*s" SEPARATOR "vorla.ini", folder, slash ? program : ".");
        return;
    }
#ifdef _WIN32
    base = getenv("APPDATA");
    snprintf(folder_path, sizeof folder_path, "%s\\VorlaRecomp", base ? base : ".");
#else
    if (base && base[0] == '/') {
        snprintf(folder_path, sizeof folder_path, "%s/VorlaRecomp", base);
    } else {
        snprintf(folder_path, sizeof folder_path, "%s/.config", getenv("HOME") ? getenv("HOME") : ".");
        make_folder(folder_path);
        snprintf(folder_path, sizeof folder_path, "%s/.config/VorlaRecomp", getenv("HOME") ? getenv("HOME") : ".");
    }
#endif
    make_folder(folder_path); /* already there is fine; a failure shows in vl_last_error */
    snprintf(path, size, "%s" SEPARATOR "vorla.ini", folder_path);
}

static char rom[260];

/* Called at every poll of a run: tell the launcher what the host has. */
static void status(vl_status *record) {
    if (rom[0] == '\0') return;
    record->state = VL_BUILD_READY;
    record->rom_ok = 1;
    snprintf(record->rom_path, sizeof record->rom_path, "%s", rom);
}

static int starts_with(const char *text, const char *start) { return strncmp(text, start, strlen(start)) == 0; }

int main(int argc, char **argv) {
    char default_path[1100];
    const char *ini_path = argv[1];
    if (argc < 2) {
        default_settings_path(argv[0], default_path, sizeof default_path);
        ini_path = default_path;
    }
    vl_set_keep_place(1);  /* each run reopens where the player left the last window */
    vl_set_narration(VL_NARRATION_AUTO);  /* spoken while the player's screen reader runs */
    for (;;) {
        const int32_t code = vl_run(ini_path, status);
        const char *error = vl_last_error();
        if (code == VL_RUN_REFUSED) {  /* a run was under way: a fault of this host */
            fprintf(stderr, "host: %s\n", error);
            return 1;
        }
        if (starts_with(error, VL_ERROR_NARRATION_UNAVAILABLE)) {
            /* Narration was asked for but could not speak: the run went on silent. */
            fprintf(stderr, "host: %s\n", error);
            error = "";
        }
        if (code == VL_EXIT_QUIT && error[0] != '\0' && !vl_settings_not_saved(error)) {
            fprintf(stderr, "host: the launcher could not start: %s\n", error);
            return 1;
        }
        if (vl_settings_not_saved(error)) {
            /* The run worked but its settings were not saved: vorla.ini holds what an
             * earlier run wrote, what the player keeps there (VL_ERROR_SETTINGS_NOT_READ,
             * VL_ERROR_SETTINGS_READ_ONLY: left as it is), or nothing. A request that reads
             * it (host, join) cannot be trusted. */
            fprintf(stderr, "host: settings not saved: %s\n", error);
            if (code == VL_EXIT_LINK_HOST || code == VL_EXIT_LINK_JOIN) continue;
        }
        switch (code) {
        case VL_EXIT_QUIT:
            return 0;
        case VL_EXIT_CHOOSE_ROM:
            if (vl_dropped_path()) snprintf(rom, sizeof rom, "%s", vl_dropped_path());
            printf("ROM: %s\n", rom[0] ? rom : "none yet");  /* no drop: a file dialog goes here */
            break;
        case VL_EXIT_LINK_HOST:
        case VL_EXIT_LINK_JOIN:
            vl_set_start_page(VL_PAGE_ONLINE);
            printf("would %s a link with the [link] section of %s\n", code == VL_EXIT_LINK_HOST ? "host" : "join",
                   ini_path);
            break;
        default:
            printf("would act on exit code %d with %s\n", (int)code, rom[0] ? rom : "no ROM");
            break;
        }
    }
}
