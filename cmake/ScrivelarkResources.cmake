# Resource scripts compiled by the GNU resource compiler into the binary resource format and
# embedded in a target as a byte array.
#
#   scrivelark_embed_resources(<target> <script.rc> [SYMBOL <name>])
#
# compiles <script.rc> with windres, run with the host's C preprocessor (the script's folder and the
# project root are include folders, texts are UTF-8), and adds to <target> a generated source that
# defines `platform::ResourceBlock <name>()`: the compiled block, to be given to
# platform::InstallResources. <name> defaults to the script's file name without its extension
# followed by "_resources" ("dialog_test.rc" gives dialog_test_resources). Declare it where it is
# used with SCRIVELARK_EMBEDDED_RESOURCES(<name>) from platform/win32_resource.h.

find_program(SCRIVELARK_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)
find_program(SCRIVELARK_RC_PREPROCESSOR NAMES cpp REQUIRED)
set(SCRIVELARK_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResourceBlock.cmake)

function(scrivelark_embed_resources target script)
  cmake_parse_arguments(ARG "" "SYMBOL" "" ${ARGN})
  get_filename_component(script "${script}" ABSOLUTE)
  get_filename_component(folder "${script}" DIRECTORY)
  get_filename_component(base "${script}" NAME_WE)
  if(ARG_SYMBOL)
    set(symbol ${ARG_SYMBOL})
  else()
    string(MAKE_C_IDENTIFIER "${base}_resources" symbol)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_resources/${target})
  set(res ${out}/${base}.res)
  set(source ${out}/${base}_res.cpp)
  # Pictures and other files the script names are found in its folder; the preprocessor's own
  # dependency file covers the headers it includes from anywhere.
  file(GLOB beside CONFIGURE_DEPENDS ${folder}/*)
  add_custom_command(
    OUTPUT ${source}
    BYPRODUCTS ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${SCRIVELARK_WINDRES} --preprocessor=${SCRIVELARK_RC_PREPROCESSOR} --preprocessor-arg=-xc
            --preprocessor-arg=-MD --preprocessor-arg=-MF${res}.d --preprocessor-arg=-MT${source}
            -DRC_INVOKED -c 65001 --include-dir=${folder} --include-dir=${PROJECT_SOURCE_DIR}
            -i ${script} -O res -o ${res}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${source} -DSYMBOL=${symbol} -DSCRIPT=${script}
            -P ${SCRIVELARK_EMBED_SCRIPT}
    DEPENDS ${script} ${beside} ${SCRIVELARK_EMBED_SCRIPT}
    DEPFILE ${res}.d
    WORKING_DIRECTORY ${folder}
    COMMENT "Compiling resources ${base}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  # The generated source is bytes alone: a target's precompiled headers would only slow it down.
  set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
