#pragma once

// The system type names the .NET binary formatter records for the list types of the
// saved game. Writing uses the .NET 4 system library; reading also accepts the 2.0 names
// that older runtimes record.

#include <string>
#include <string_view>

namespace veltrane::savenames {

/// List<int>
const std::string& ListOfInt();
/// List<List<int>>
const std::string& ListOfListOfInt();
/// List<int>[]
const std::string& ArrayOfListOfInt();

bool IsListOfInt(std::string_view name);
bool IsListOfListOfInt(std::string_view name);
bool IsArrayOfListOfInt(std::string_view name);

}  // namespace veltrane::savenames
