# Every library comes from Debian packages installed by scripts/install-deps.
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)

# Debian's BulletConfig.cmake is broken; CMake's own FindBullet module works.
find_package(Bullet REQUIRED MODULE)
add_library(magpie_bullet INTERFACE)
target_include_directories(magpie_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(magpie_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(magpie_recast INTERFACE)
target_include_directories(magpie_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(magpie_recast INTERFACE ${RECAST_LIBRARY} ${DETOUR_LIBRARY} ${DETOUR_CROWD_LIBRARY})

# Debian's libstb ships the implementations compiled; never define *_IMPLEMENTATION.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)
find_path(ASIO_INCLUDE_DIR asio.hpp)

if(MAGPIE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MAGPIE_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(MAGPIE_DESKTOP)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
endif()
