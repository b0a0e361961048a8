# Writes OUT: a C++ table of the template files in FILES (a ;-list), each keyed by the number
# that starts its name ("290-new-sheet.xml" is resource 290), holding the file's bytes.
set(body "")
set(entries "")
set(n 0)
foreach(f ${FILES})
    get_filename_component(name ${f} NAME)
    string(REGEX MATCH "^[0-9]+" id "${name}")
    if(id STREQUAL "")
        message(FATAL_ERROR "template ${name}: the name must start with its resource number")
    endif()
    file(READ ${f} hex HEX)
    string(LENGTH "${hex}" len)
    math(EXPR size "${len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND body "static const unsigned char kTemplate${n}[] = {${bytes}};\n")
    string(APPEND entries "    {${id}, kTemplate${n}, ${size}},\n")
    math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from resources/templates by storage/cmake/EmbedTemplates.cmake.
#include \"storage/TemplateResources.h\"

${body}
const CTemplateResource kTemplateResources[] = {
${entries}    {0, nullptr, 0},
};
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
