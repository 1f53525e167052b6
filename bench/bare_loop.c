/* The limit of a one-connection-per-request protocol on this machine: connect,
 * send a request, read the answer until the server closes, close, as fast as
 * possible, with nothing done to the bytes. Usage: bare_loop PORT noop|file SECONDS
 * Prints requests per second and the median latency in microseconds. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static int compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: bare_loop PORT noop|file SECONDS\n");
    return 2;
  }
  const int port = atoi(argv[1]);
  const int file = strcmp(argv[2], "file") == 0;
  const double seconds = atof(argv[3]);
  char body[128];
  int body_size = file ? snprintf(body, sizeof body, "R\nL\n4242\n1\n\n\n\n\n\n10.IBIS.bench.txt")
                       : snprintf(body, sizeof body, "R\nN\n4242\n1\n\n\n\n\n\n");
  char packet[160];
  int packet_size = snprintf(packet, sizeof packet, "%d\n%c\n%s", body_size + 2, file ? 'L' : 'N', body);

  struct sockaddr_in a;
  memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)port);

  size_t cap = 1 << 20, n = 0;
  double* lat = malloc(cap * sizeof *lat);
  static char buffer[32000];
  const double start = now_us();
  double end = start;
  while (end - start < seconds * 1e6) {
    const double t0 = now_us();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, (struct sockaddr*)&a, sizeof a) != 0) {
      perror("connect");
      return 1;
    }
    send(fd, packet, (size_t)packet_size, MSG_NOSIGNAL);
    size_t total = 0;
    for (;;) {
      ssize_t r = recv(fd, buffer, sizeof buffer, 0);
      if (r <= 0) break;
      total += (size_t)r;
    }
    close(fd);
    end = now_us();
    if (total == 0) {
      fprintf(stderr, "empty answer\n");
      return 1;
    }
    if (n < cap) lat[n++] = end - t0;
  }
  qsort(lat, n, sizeof *lat, compare);
  printf("%s %.0f req/s p50 %.1f us\n", argv[2], n / ((end - start) / 1e6), lat[n / 2]);
  free(lat);
  return 0;
}
