# The game's voices and sound effects, generated at build time into the build tree
# (${TB_GENERATED_ASSET_DIR}/sounds, the second asset search path) by tools/sounds/generate.sh.
# Needs espeak-ng and sox at build time; without them the target fails and says how to get them.
set(TB_SOUNDS_DIR "${TB_GENERATED_ASSET_DIR}/sounds")
set(TB_SOUNDS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../tools/sounds/generate.sh")

add_custom_command(
  OUTPUT "${TB_SOUNDS_DIR}/.stamp"
  COMMAND bash "${TB_SOUNDS_SCRIPT}" "${TB_SOUNDS_DIR}"
  DEPENDS "${TB_SOUNDS_SCRIPT}"
  COMMENT "Generating voices and sound effects"
  VERBATIM)
add_custom_target(tb_sounds ALL DEPENDS "${TB_SOUNDS_DIR}/.stamp")
