# The printed art, rasterised at build time from its SVG sources in assets/art/ into the
# build tree (${TB_GENERATED_ASSET_DIR}/art, the second asset search path). Needs
# rsvg-convert (Debian's librsvg2-bin, installed by scripts/setup).
set(TB_ART_DIR "${TB_GENERATED_ASSET_DIR}/art")
find_program(TB_RSVG_CONVERT rsvg-convert)
if(NOT TB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: run scripts/setup (Debian package librsvg2-bin)")
endif()

# name, width, height in pixels
set(TB_ART_IMAGES "playfield 2048 1024" "dmd 1080 190")
set(TB_ART_OUTPUTS "")
foreach(image IN LISTS TB_ART_IMAGES)
  separate_arguments(parts UNIX_COMMAND "${image}")
  list(GET parts 0 name)
  list(GET parts 1 width)
  list(GET parts 2 height)
  set(source "${CMAKE_CURRENT_LIST_DIR}/../assets/art/${name}.svg")
  set(output "${TB_ART_DIR}/${name}.png")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TB_ART_DIR}"
    COMMAND "${TB_RSVG_CONVERT}" -w ${width} -h ${height} -o "${output}" "${source}"
    DEPENDS "${source}"
    COMMENT "Rasterising ${name}.svg"
    VERBATIM)
  list(APPEND TB_ART_OUTPUTS "${output}")
endforeach()
add_custom_target(tb_art ALL DEPENDS ${TB_ART_OUTPUTS})
