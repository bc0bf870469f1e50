// libFuzzer target of the guard in front of every parse of outside XML, against libxml2 itself:
// for any bytes the guard passes (or passes in part), libxml2 reads what the guard handed on as
// the guard read it (xml_guard_fuzz_input.h); a disagreement aborts, naming the first event apart.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "xml_guard_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (!fuzz::GuardAgreesWithParser(data, size, &why)) {
        std::fprintf(stderr, "guard and parser disagree: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
