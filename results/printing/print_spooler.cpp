#include "results/printing/print_spooler.h"

#include "foundation/message_texts.h"



#include <cups/cups.h>

namespace quen {

std::string DefaultPrinterName(std::string* error)
{
    // cupsGetNamedDest with no name answers the default destination and
    // honours the user's own default as the lp commands do.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) {
        if (error) {
            *error = MessageText("frase_no_default_printer");
            // An unreachable spooler says so; "not found" only repeats that there is none.
            const ipp_status_t status = cupsLastError();
            if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_FOUND && cupsLastErrorString())
                *error += std::string(" (") + cupsLastErrorString() + ")";
        }
        return {};
    }
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

int SubmitPrintJob(const std::string& printer, const std::filesystem::path& document, const std::string& title,
                   std::string* error)
{
    if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr)) {
        const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        const bool stopped = state && std::string(state) == "5"; // IPP_PSTATE_STOPPED
        std::string why;
        if (const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options))
            if (std::string(reasons) != "none")
                why = reasons;
        cupsFreeDests(1, dest);
        if (stopped) {
            if (error)
                *error = printer + ": " + MessageText("frase_printer_stopped") + (why.empty() ? std::string() : " (" + why + ")");
            return 0;
        }
    }
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", "A4", count, &options);
    count = cupsAddOption("orientation-requested", "3", count, &options); // portrait
    const int job = cupsPrintFile(printer.c_str(), document.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) {
        if (error) {
            const char* why = cupsLastErrorString();
            *error = printer + ": " + MessageText("frase_printer_refused_job") + ": " +
                     (why && *why ? std::string(why) : MessageText("frase_unknown_reason"));
        }
        return 0;
    }
    return job;
}

} // namespace quen
