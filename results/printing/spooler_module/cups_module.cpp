// The print spooler's module: the spooler client library's functions.
#include "results/printing/spooler_module/cups_functions.h"

namespace {

// Filled by position: the order must match the members of CupsFunctions, and a member added there
// needs its entry here at the same place.
const quen::CupsFunctions kFunctions{sizeof(quen::CupsFunctions),
                                     &cupsGetNamedDest,
                                     &cupsFreeDests,
                                     &cupsGetOption,
                                     &cupsAddOption,
                                     &cupsFreeOptions,
                                     &cupsPrintFile,
                                     &cupsLastError,
                                     &cupsLastErrorString};

} // namespace

// C linkage keeps the name unmangled, so that it matches the text in kCupsFactory.
extern "C" __attribute__((visibility("default"))) const void* quen_cups_functions() { return &kFunctions; }
