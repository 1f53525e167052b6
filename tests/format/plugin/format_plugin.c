/* A library for the tests of &uf('+8...'): entry points that write into the
   result buffer they are given. */
#include <stdio.h>
#include <string.h>

int Echo(const char* argument, char* buffer, int capacity) {
  snprintf(buffer, (size_t)capacity, "echo:%s", argument);
  return 0;
}

/* Needs more than the first buffer: asks for a larger one with -1. */
int Large(const char* argument, char* buffer, int capacity) {
  (void)argument;
  if (capacity < 40001) return -1;
  memset(buffer, 'L', 40000);
  buffer[40000] = '\0';
  return 0;
}

/* Never content: the caller must give up. */
int Greedy(const char* argument, char* buffer, int capacity) {
  (void)argument;
  (void)buffer;
  (void)capacity;
  return -1;
}
