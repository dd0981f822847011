# Writes OUT: a C++ source holding the text of every shipped configuration record (FILES, each
# "Name=path"), so the game can fall back to the values it ships with when the packaged files are
# missing or broken. Run at build time (add_custom_command), again whenever one of the files changes.
set(entries "")
foreach(pair IN LISTS FILES)
  string(FIND "${pair}" "=" eq)
  string(SUBSTRING "${pair}" 0 ${eq} name)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${pair}" ${from} -1 path)
  file(READ "${path}" text)
  if(text MATCHES "\\)petpen_shipped\"")
    message(FATAL_ERROR "${path} holds the raw string delimiter")
  endif()
  string(APPEND entries "    {\"${name}\", R\"petpen_shipped(${text})petpen_shipped\"},\n")
endforeach()
set(source "// Generated from the shipped assets at build time; do not edit.\n#include \"game/data/ShippedConfig.h\"\n\n#include <array>\n#include <utility>\n\nnamespace game {\nnamespace {\n\nconst std::pair<std::string_view, std::string_view> kShipped[] = {\n${entries}};\n\n} // namespace\n\nstd::optional<std::string_view> ShippedConfig::Text(std::string_view resourceName) {\n    for (const auto& [name, text] : kShipped) {\n        if (name == resourceName) {\n            return text;\n        }\n    }\n    return std::nullopt;\n}\n\n} // namespace game\n")
# Only a changed text touches the file, so nothing rebuilds for nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${source}")
  file(WRITE "${OUT}" "${source}")
endif()
