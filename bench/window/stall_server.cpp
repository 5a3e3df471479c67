// An HTTP server on 127.0.0.1 that accepts every request and never answers, until SIGTERM or SIGINT.
// Prints its base address ("http://127.0.0.1:PORT") on the first line of its output.
#include <signal.h>

#include <cstdio>

#include "tests/fakes/fake_http_server.h"

int main() {
    // Blocked before the server's thread starts, so that it inherits the mask and sigwait gets them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    oru::fakes::FakeHttpServer server;
    for (const char* path : {"/", "/generate_204"})
        server.Route("GET", path, oru::fakes::FakeReply::Act(oru::fakes::FakeAction::Stall));
    if (!server.Start()) {
        std::fprintf(stderr, "oru_stall_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%s\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    std::fprintf(stderr, "oru_stall_server: %zu requests stalled\n", server.RequestCount());
    server.Stop();
    return 0;
}
