# ondri-knowledge: compiles data/source into ONDRI_DATA_SOURCE whenever a
# source file or the compiler changes.
file(GLOB ONDRI_KNOWLEDGE_SOURCE_FILES CONFIGURE_DEPENDS
     "${ONDRI_KNOWLEDGE_SOURCE}/*.ondri")
add_custom_command(OUTPUT ${ondri_compiled_paths}
  COMMAND ondri-compile -q "${ONDRI_KNOWLEDGE_SOURCE}" "${ONDRI_DATA_SOURCE}"
  # The compiler leaves unchanged files alone; the stamp is the build's.
  COMMAND "${CMAKE_COMMAND}" -E touch ${ondri_compiled_paths}
  DEPENDS ondri-compile ${ONDRI_KNOWLEDGE_SOURCE_FILES}
  COMMENT "Compiling the knowledge source")
add_custom_target(ondri-knowledge ALL DEPENDS ${ondri_compiled_paths})
