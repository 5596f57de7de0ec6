// libFuzzer program for one reader; what it checks is in readers.h.
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hangar::fuzz::JsonTree(data, size);
  return 0;
}
