// The system's print spooler (CUPS): which printer is the default one, and
// handing it a finished document. Whatever the spooler refuses comes back as
// its own reason, so the operator never sees "printed" for a lost job.
#pragma once

#include "foundation/loadable_module.h"

#include <filesystem>
#include <string>

namespace quen {

// The name of the default printer (the spooler's, or the user's choice in
// lpoptions, LPDEST or PRINTER); empty with *error when there is none.
std::string DefaultPrinterName(std::string* error);

// Queues the file on the named printer; the job's number, or 0 with *error
// when the spooler did not take the job. A stopped printer (paused, or halted
// by an earlier fault) is not given the job: it would only wait there unseen.
int SubmitPrintJob(const std::string& printer, const std::filesystem::path& document, const std::string& title,
                   std::string* error);

// The spooler client's module, loaded if not yet.
ModuleCheck PrintSpoolerModule();

} // namespace quen
