// ServeFolder.cpp - runs the embedded HTTP server over one folder until SIGTERM or SIGINT.
//
//   host_serve_folder FOLDER [PORT [WORKERS]]
//
// Serves the folder's files on 127.0.0.1 (PORT, else a port the system chooses; 0 chooses too)
// with the MIME types of a page and a picture, prints "port N" once the server is ready, and
// stops on a signal. WORKERS sets the server's worker count (CATALOG.SOCKETSERVER.THREADS; absent
// or 0: the server's default).
// The benchmark script loads it with wrk; nothing else uses it.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "catalogue/store/CQNSStore.h"
#include "host/server/QNSocketServer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: host_serve_folder FOLDER [PORT [WORKERS]]\n");
    return 2;
  }
  // The signals are taken by sigwait below, on this thread, before any worker starts.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  const bool stored = CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", argv[1]) &&
                      CQNSStore::SetBool("CATALOG.CDSOCKETMODE", true) &&
                      CQNSStore::SetString("MIMETYPE.HTML.TYPE", "text/html") &&
                      CQNSStore::SetString("MIMETYPE.PNG.TYPE", "image/png") &&
                      (argc <= 3 || CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", std::atoi(argv[3])));
  if (!stored) return 1;
  QNSocketServer server;
  server.SetPort(argc > 2 ? std::atoi(argv[2]) : 0);
  if (server.Start() != 0) {
    std::fprintf(stderr, "host_serve_folder: the server did not start\n");
    return 1;
  }
  std::printf("port %d\n", server.GetPort());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Shutdown();
  return 0;
}
