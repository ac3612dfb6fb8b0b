# Finds the Debian packages that scripts/install-deps installs.
find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
# Bullet in single precision from its .pc (Debian's BulletConfig.cmake is broken; the .pc also
# keeps us off the double-precision build that sits beside it).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Window, OpenGL (loaded by epoxy, so no OpenGL::GL) and stb (Debian's libstb already holds the
# implementations: never define STB_*_IMPLEMENTATION).
find_package(SDL2 CONFIG REQUIRED)
# Xlib: the window asks the X server for its real size (SDL's own can be stale on X11).
find_package(X11 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Recast/Detour ships neither a CMake config nor a .pc: imported targets by hand, named as
# upstream's later releases name them.
foreach(component Recast Detour DetourCrowd)
  find_library(RECAST_${component}_LIBRARY ${component} REQUIRED)
  add_library(RecastNavigation::${component} UNKNOWN IMPORTED)
  set_target_properties(RecastNavigation::${component} PROPERTIES IMPORTED_LOCATION ${RECAST_${component}_LIBRARY})
endforeach()
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
set_target_properties(RecastNavigation::Recast PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
set_target_properties(RecastNavigation::Detour PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
set_target_properties(RecastNavigation::DetourCrowd PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
find_package(Threads REQUIRED)
# Web requests of the services layer (HTTPS) and the remote documents they fetch.
find_package(CURL REQUIRED)
find_package(pugixml CONFIG REQUIRED)
# The push stand-in's payloads.
find_package(nlohmann_json CONFIG REQUIRED)
