/*
 * Builds the numbered lines shown on screen, and a table that pairs each padded row with a record
 * of the bare number and text.
 */
#include "analysis/numbered_rows.h"

namespace kx {

std::string numberedRow(std::uint64_t line, const std::string& text) {
    std::string number = std::to_string(line);
    // Longer numbers are not cut: 123456 takes six columns. Without the test the unsigned
    // subtraction would wrap around.
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    return number + "  " + text;
}

ResultTable numberedTable(std::string heading, const std::vector<std::string>& lines) {
    ResultTable table;
    table.heading = std::move(heading);
    table.columns = {{"line", CellKind::Number}, {"text", CellKind::Text}};
    table.rows.reserve(lines.size());
    table.records.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        table.rows.push_back({numberedRow(i + 1, lines[i])});
        table.records.push_back({std::to_string(i + 1), lines[i]});
    }
    return table;
}

}  // namespace kx
