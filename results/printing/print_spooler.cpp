/*
 * Finds the default printer and queues documents, calling CUPS through a table of functions from a
 * module loaded on demand. Each of the two operations fetches the table first and gives up with
 * the module's reason when there is none. What CUPS allocates on the way, destinations and
 * options, is released here through the same table.
 */
#include "results/printing/print_spooler.h"

#include "foundation/message_texts.h"
#include "results/printing/spooler_module/cups_functions.h"

namespace quen {
namespace {

ModuleTable<CupsFunctions>& CupsModule()
{
    static ModuleTable<CupsFunctions> cups(kCupsModule, kCupsFactory);
    return cups;
}

// Loaded at the first print; null, with the reason in *error, when it cannot be.
const CupsFunctions* Cups(std::string* error)
{
    const CupsFunctions* functions = CupsModule().Get();
    if (!functions && error)
        *error = MessageText("frase_module_not_loaded") + ": " + CupsModule().Reason();
    return functions;
}

} // namespace

ModuleCheck PrintSpoolerModule() { return CupsModule().Check(kCupsModule); }

std::string DefaultPrinterName(std::string* error)
{
    const CupsFunctions* cups = Cups(error);
    if (!cups)
        return {};
    // cupsGetNamedDest with no name answers the default destination and
    // honours the user's own default as the lp commands do.
    cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        if (error) {
            *error = MessageText("frase_no_default_printer");
            // An unreachable spooler says so; "not found" only repeats that there is none.
            const ipp_status_t status = cups->lastError();
            // IPP numbers its success statuses up to this one, so a higher value is a redirect or
            // an error. The text may be null and is then left out.
            if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND &&
                cups->lastErrorString())
                *error += std::string(" (") + cups->lastErrorString() + ")";
        }
        return {};
    }
    // Copied first, because freeDests also frees the memory that dest->name points to.
    std::string name = dest->name;
    cups->freeDests(1, dest);
    return name;
}

int SubmitPrintJob(const std::string& printer, const std::filesystem::path& document, const std::string& title,
                   std::string* error)
{
    const CupsFunctions* cups = Cups(error);
    if (!cups)
        return 0;
    // When no destination comes back the job is still tried, and a refusal is then reported from
    // printFile.
    if (cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr)) {
        const char* state = cups->getOption("printer-state", dest->num_options, dest->options);
        // state points into the options of dest, so it is judged, and the reasons are copied,
        // before freeDests.
        const bool stopped = state && std::string(state) == "5"; // IPP_PSTATE_STOPPED
        std::string why;
        if (const char* reasons = cups->getOption("printer-state-reasons", dest->num_options, dest->options))
            if (std::string(reasons) != "none")
                why = reasons;
        cups->freeDests(1, dest);
        if (stopped) {
            if (error)
                *error = printer + ": " + MessageText("frase_printer_stopped") +
                         (why.empty() ? std::string() : " (" + why + ")");
            return 0;
        }
    }
    cups_option_t* options = nullptr;
    int count = 0;
    // addOption may move the array, so it takes the address of options and returns the new count.
    // Both go on together to printFile and freeOptions.
    count = cups->addOption("media", "A4", count, &options);
    count = cups->addOption("orientation-requested", "3", count, &options); // portrait
    const int job = cups->printFile(printer.c_str(), document.c_str(), title.c_str(), count, options);
    cups->freeOptions(count, options);
    if (job <= 0) {
        if (error) {
            // A null or empty reason is replaced by the program's own text, so that the message
            // does not end at the colon.
            const char* why = cups->lastErrorString();
            *error = printer + ": " + MessageText("frase_printer_refused_job") + ": " +
                     (why && *why ? std::string(why) : MessageText("frase_unknown_reason"));
        }
        return 0;
    }
    return job;
}

} // namespace quen
