// The printed list of the parameters page: description and value per row.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quen {

// One row of the parameters page: description, value.
using ParameterRow = std::pair<std::string, std::string>;

// The rows the parameters page shows: the language text "parameter_" + key
// and the value as expanded in the parameter list.
std::vector<ParameterRow> ParameterPageRows();

// Writes printer.txt; false (with *error) when it cannot be created.
bool WriteParametersListing(const std::vector<ParameterRow>& rows, std::string* error = nullptr);

} // namespace quen
