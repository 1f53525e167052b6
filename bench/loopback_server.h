/* A minimal loopback server for the exchange benchmarks: one connection at a
 * time, reads one plain-framed request, answers it and closes. Command N gets a
 * bare return code; command L gets a 64 KB text file (lines of 62 characters) in
 * the one-line form. The answer echoes the request's client identifier and
 * sequence number and carries its length in line 3. */
#ifndef TALUM_BENCH_LOOPBACK_SERVER_H
#define TALUM_BENCH_LOOPBACK_SERVER_H

#ifdef __cplusplus
extern "C" {
#endif

/* Listens on 127.0.0.1 (port 0: any free port); returns the listening socket
 * and stores the port, or -1. */
int loopback_listen(int* port);
/* Serves until the listening socket is shut down or closed. */
void loopback_serve(int listener);

#ifdef __cplusplus
}
#endif

#endif
