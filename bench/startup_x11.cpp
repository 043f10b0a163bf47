// Time from launching the program to its main window on screen (mapped and
// painted), under an X server, in an empty folder and in a full one, paired
// rounds in turning order; judges full / empty on the median of per-round
// ratios.
//   startup_x11 PROGRAM EMPTY_DIR FULL_DIR ROUNDS LIMIT
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

using tallyfix::bench::NowMs;

// Longest wait in milliseconds for one launch; past it LaunchToShown gives -1, which counts as a
// failed launch.
constexpr double kGiveUpMs = 30000;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Compares the whole WM_NAME, so a window with a longer or other title does not count. Without the
// property the string is empty, and a window already gone gives no reply; both answer false.
bool IsMainWindow(xcb_connection_t* connection, xcb_window_t window) {
  // The length is in 4-byte units, so up to 256 bytes of the title are read.
  const auto cookie = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                       XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
  ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                           &std::free);
  if (!reply) return false;
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length) ==
         "Tallyfix";
}

// Whether the window's centre shows anything but the black the server
// starts with (-br): the program has painted it.
bool IsPainted(xcb_connection_t* connection, xcb_window_t window) {
  ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
      &std::free);
  if (!geometry) return false;
  // Reads one pixel: for a window of 800 x 600, the one at (400, 300). The server refuses while
  // the window is not viewable, which gives no reply and counts as not painted.
  const auto cookie =
      xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                    static_cast<int16_t>(geometry->width / 2),
                    static_cast<int16_t>(geometry->height / 2), 1, 1, ~0u);
  ReplyPtr<xcb_get_image_reply_t> image(xcb_get_image_reply(connection, cookie, nullptr),
                                        &std::free);
  if (!image) return false;
  const uint8_t* data = xcb_get_image_data(image.get());
  const int length = xcb_get_image_data_length(image.get());
  // With the usual 32 bits per pixel the fourth byte is no colour, so it is left out of the test.
  for (int i = 0; i < length && i < 3; ++i) {
    if (data[i] != 0) return true;
  }
  return false;
}

// Milliseconds from the launch in directory to the main window painted;
// negative when it does not come.
double LaunchToShown(xcb_connection_t* connection, const std::string& program,
                     const std::string& directory) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The chdir action runs before the program is executed, so a relative PROGRAM is looked up from
  // directory, not from where the bench was started.
  std::string path = program;
  char* arguments[] = {path.data(), nullptr};
  const double start = NowMs();
  pid_t child = 0;
  const bool started =
      posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return -1;
  xcb_window_t window = XCB_WINDOW_NONE;
  double shown = -1;
  while (NowMs() - start < kGiveUpMs) {
    // Empties the queue before looking at the window. Map events of other windows are dropped, and
    // the first match is kept for the rest of the launch.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      // The top bit marks events sent by a client through SendEvent; masking it leaves the type.
      if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (window == XCB_WINDOW_NONE && IsMainWindow(connection, map->window)) {
          window = map->window;
        }
      }
      std::free(event);
    }
    // Being mapped is not enough: no event tells that the content is drawn, so the pixel is polled
    // until it is no longer black.
    if (window != XCB_WINDOW_NONE && IsPainted(connection, window)) {
      shown = NowMs() - start;
      break;
    }
    usleep(200);
  }
  // Reached on success and timeout alike; the child is ended and reaped so that it does not run on
  // beside the next launch.
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: startup_x11 PROGRAM EMPTY_DIR FULL_DIR ROUNDS LIMIT\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string empty = argv[2];
  const std::string full = argv[3];
  const int rounds = std::max(1, std::atoi(argv[4]));
  const double limit = std::atof(argv[5]);
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "startup: no X server\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Asks for map events of the root's direct children. This must be in place before the first
  // launch, or its window could appear unseen.
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  // xcb_poll_for_event does not send buffered requests, so they are sent here.
  xcb_flush(connection);

  // One launch first, so neither side pays for a cold disk cache.
  LaunchToShown(connection, program, empty);
  std::vector<double> empty_ms;
  std::vector<double> full_ms;
  // A failed launch is stored as -1 too; the false result lets main leave before ratios are taken
  // from it.
  const auto launch = [&](const std::string& folder, std::vector<double>& times) {
    times.push_back(LaunchToShown(connection, program, folder));
    return times.back() >= 0;
  };
  if (!tallyfix::bench::RunRotatedRounds(rounds, {[&] { return launch(empty, empty_ms); },
                                                  [&] { return launch(full, full_ms); }})) {
    std::fprintf(stderr, "startup: the window did not show\n");
    return 1;
  }
  xcb_disconnect(connection);
  const auto empty_spread = tallyfix::bench::SpreadOf(empty_ms);
  const auto full_spread = tallyfix::bench::SpreadOf(full_ms);
  std::printf("  launch to window shown, ms, median (spread): empty %.1f (%.1f-%.1f), "
              "full %.1f (%.1f-%.1f)\n",
              empty_spread.median, empty_spread.low, empty_spread.high, full_spread.median,
              full_spread.low, full_spread.high);
  const bool met = tallyfix::bench::Judge(
      "window shown: full folder / empty folder",
      tallyfix::bench::SpreadOf(tallyfix::bench::Ratios(full_ms, empty_ms)), limit);
  return met ? 0 : 1;
}
