/*
 * Gathers the configured parameters as rows of description and value, and prints such rows as a
 * two-column table. The rows are handed in by the caller, in the order they are to be printed.
 */
#include "results/listings/parameters_listing.h"

#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"

namespace quen {

std::vector<ParameterRow> ParameterPageRows()
{
    std::vector<ParameterRow> rows;
    for (const auto& [key, value] : Config().ParameterList())
        rows.emplace_back(LanguageText("parameter_" + key), value);
    return rows;
}

bool WriteParametersListing(const std::vector<ParameterRow>& rows, std::string* error)
{
    if (!ListingOpen(error))
        return false;
    ListingHead(LanguageText("word_parameters"));
    ListingPut(1, UpperCase(LanguageText("word_name")));
    ListingPut(40, UpperCase(LanguageText("word_value")));
    ListingNewLine();
    ListingPut(1, std::string(80, '-'));
    ListingNewLine();
    ListingNewLine();
    for (const auto& [description, value] : rows) {
        // Cut to 38 so that column 39 stays blank before the value.
        ListingPut(1, Trim(description), 38);
        ListingPut(40, Trim(value), 40);
        Listing().EndDataLine();
    }
    // A failed write does not stop the loop; the flag answers for the whole listing.
    bool ok = !Listing().WriteFailed();
    ListingClose();
    if (!ok && error)
        *error = ListingFilePath().string() + ": " + MessageText("frase_file_cannot_write");
    return ok;
}

} // namespace quen
