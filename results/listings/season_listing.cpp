/*
 * Prints a season's standings in two blocks: a table of the drivers, then a numbered list of the
 * GPs behind the figures. The standings arrive already computed, and rows and GPs are printed in
 * the order given. Both blocks end their lines through EndDataLine, so either may run on to a new
 * page.
 */
#include "results/listings/season_listing.h"

#include "foundation/config_lookups.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "results/listings/listing_writer.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

// Two results dropped with 7 points between them give "2 (7)"; none dropped gives a plain "0".
std::string DroppedText(const seasons::SeasonRow& row)
{
    std::string text = std::to_string(row.resultsDropped);
    if (row.resultsDropped > 0)
        text += " (" + std::to_string(row.droppedPoints) + ")";
    return text;
}

} // namespace

bool WriteSeasonListing(const std::string& seasonName, const seasons::SeasonStandings& standings, std::string* error)
{
    if (!ListingOpen(error))
        return false;
    std::string title = seasonName + " - " + Word("word_result") + " " + Word("word_season");
    if (standings.Provisional())
        title += " - " + Word("word_provisional");
    ListingHead(title);
    // Each start is the previous start plus its width plus one blank: 5 + 20 + 1 = 26. The rows
    // below repeat these starts and must change with them.
    ListingColumnTitles({{1, 3, "word_position"},
                         {5, 20, "word_pilot"},
                         {26, 7, "word_points"},
                         {34, 8, "word_counted"},
                         {43, 12, "word_dropped"},
                         {56, 6, "word_wins"},
                         {63, 7, "word_best"}});
    int position = 0;
    for (const seasons::SeasonRow& row : standings.rows) {
        // Counts rows, so drivers with equal points still get different positions.
        ListingPut(1, std::to_string(++position), 7);
        ListingPut(5, UpperCase(row.name), 20);
        ListingPut(26, std::to_string(row.points), 7);
        ListingPut(34, std::to_string(row.resultsCounted), 8);
        ListingPut(43, DroppedText(row), 12);
        ListingPut(56, std::to_string(row.wins), 6);
        ListingPut(63, row.BestText(), 7);
        Listing().EndDataLine();
    }
    // The GPs the figures come from, so that a sheet says what it counts.
    ListingNewLine();
    ListingPut(1, UpperCase(Word("word_gps")));
    Listing().EndDataLine();
    for (std::size_t g = 0; g < standings.gps.size(); ++g) {
        const seasons::SeasonGpColumn& gp = standings.gps[g];
        // Left-out GPs are numbered too, so a number is the GP's place in standings.gps.
        std::string line = std::to_string(g + 1) + " - ";
        if (!gp.Counted())
            line += UpperCase(LanguageText("frase_season_left_out")) + ": " + gp.file + ": " + gp.problem;
        else
            line += UpperCase(gp.name) + " (" + gp.file + ")" +
                    (gp.state == seasons::GpState::Provisional ? " - " + UpperCase(Word("word_provisional")) : "");
        // Cut to the 80 columns of the rule, so a long problem text loses its end.
        ListingPut(1, line, 80);
        Listing().EndDataLine();
    }
    const bool ok = !Listing().WriteFailed();
    ListingClose();
    if (!ok && error)
        *error = ListingFilePath().string() + ": " + MessageText("frase_file_cannot_write");
    return ok;
}

} // namespace quen
