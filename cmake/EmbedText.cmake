# Turns a text file into a C++ header holding its bytes, so rule code can carry data without a
# resource system. Run as: cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<identifier> -P EmbedText.cmake
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "#pragma once\n// Generated from ${INPUT}; edit that file instead.\n"
     "inline constexpr char ${NAME}[] = {${bytes} '\\0'};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
