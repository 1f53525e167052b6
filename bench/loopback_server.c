#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum { kFileSize = 65536, kLine = 62 };

static char file_line[kFileSize + 1];

static void make_file(void) {
  for (size_t n = 0; n < kFileSize; ++n) {
    const size_t column = n % (kLine + 2);
    /* Each 64-byte cycle is 62 letters, then 0x1F and 0x1E, so the buffer holds 1024 such lines. */
    file_line[n] = column == kLine ? 0x1F /* CR in the one-line form */
                   : column == kLine + 1 ? 0x1E /* LF */
                   : (char)('a' + n % 26);
  }
  file_line[kFileSize] = 0;
}

int loopback_listen(int* port) {
  make_file();
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)*port);
  if (bind(fd, (struct sockaddr*)&a, sizeof a) != 0 || listen(fd, 512) != 0) {
    close(fd);
    return -1;
  }
  socklen_t len = sizeof a;
  /* With *port 0, this reads back the port the kernel chose. */
  getsockname(fd, (struct sockaddr*)&a, &len);
  *port = ntohs(a.sin_port);
  return fd;
}

/* Line `index` (0-based, LF separated) of the request body, copied into out. */
static void body_line(const char* body, size_t size, int index, char* out, size_t cap) {
  size_t i = 0;
  /* The loop stops just past the index-th LF, or at the end of the body. */
  for (int line = 0; line < index && i < size; ++i) {
    if (body[i] == '\n') ++line;
  }
  size_t o = 0;
  while (i < size && body[i] != '\n' && body[i] != '\r' && o + 1 < cap) out[o++] = body[i++];
  out[o] = 0;
}

static void serve_one(int fd) {
  static char request[65536];
  size_t got = 0, need = 0;
  char* lf = NULL;
  for (;;) {
    ssize_t r = recv(fd, request + got, sizeof request - 1 - got, 0);
    if (r <= 0) return;
    got += (size_t)r;
    request[got] = 0;
    if (!lf) lf = memchr(request, '\n', got);
    /* The first line gives the byte count after its LF; for "10\n", need is 3 + 10 = 13. */
    if (lf && !need) need = (size_t)(lf - request) + 1 + (size_t)atol(request);
    if (need && got >= need) break;
    /* A request that fills the buffer without completing is dropped unanswered. */
    if (got >= sizeof request - 1) return;
  }
  const char* body = lf + 3; /* after "C\n" */
  size_t body_size = got - (size_t)(body - request);
  char command[8], id[32], seq[32];
  body_line(body, body_size, 1, command, sizeof command);
  body_line(body, body_size, 2, id, sizeof id);
  body_line(body, body_size, 3, seq, sizeof seq);

  const char* result = command[0] == 'L' ? file_line : "0";
  size_t result_size = strlen(result);
  char head[160];
  /* line 3 counts every line with CR LF, itself as empty */
  size_t counted = strlen(command) + 2 + strlen(id) + 2 + strlen(seq) + 2 + 2 + 12 + result_size + 2;
  int head_size = snprintf(head, sizeof head, "%s\r\n%s\r\n%s\r\n%zu\r\n\r\n\r\n\r\n\r\n\r\n\r\n", command,
                           id, seq, counted);
  /* MSG_MORE holds the header and text so that the final unflagged CR LF sends them together. */
  send(fd, head, (size_t)head_size, MSG_NOSIGNAL | MSG_MORE);
  size_t off = 0;
  while (off < result_size) {
    ssize_t s = send(fd, result + off, result_size - off, MSG_NOSIGNAL | MSG_MORE);
    if (s <= 0) return;
    off += (size_t)s;
  }
  send(fd, "\r\n", 2, MSG_NOSIGNAL);
}

void loopback_serve(int listener) {
  for (;;) {
    int fd = accept(listener, NULL, NULL);
    /* accept fails once the listener is shut down or closed, which ends serving. */
    if (fd < 0) return;
    serve_one(fd);
    close(fd);
  }
}
