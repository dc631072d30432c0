# Copies the content of SOURCE (data/) into DESTINATION (the program's
# folder), run at build time: cmake -DSOURCE=... -DDESTINATION=... -P this.
# The build files, the notes and the folder placeholders stay behind.
# "options.ini" becomes the player's own once the game writes it at exit, so
# an existing one is left alone; the others are the game's and are replaced.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  if(file MATCHES "^(CMakeLists\\.txt|install\\.cmake|README\\.md)$" OR
     file MATCHES "(^|/)\\.keep$")
    continue()
  endif()
  if(file STREQUAL "options.ini" AND EXISTS ${DESTINATION}/options.ini)
    continue()
  endif()
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()
# The high-score files are written here; the folder exists before the first.
file(MAKE_DIRECTORY ${DESTINATION}/Settings/menu)
