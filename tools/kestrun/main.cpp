// kestrun: loads the plug-in into the reference host and drives it.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kestrun info [--plugin PATH]\n");
    return 2;
  }
  std::fprintf(stderr, "kestrun: unknown command %s\n", argv[1]);
  return 2;
}
