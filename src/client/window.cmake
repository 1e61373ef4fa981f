# The game window: renderer, input, audio sync (duel_client) and the `duel`
# program. Included by src/client/CMakeLists.txt. SDL2 is required, as sound/
# requires it; the window is skipped cleanly when SDL2_ttf or libpng is
# missing (DUEL_BUILD_CLIENT=OFF skips it on purpose).
find_package(SDL2 REQUIRED)
find_package(PNG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
set(DUEL_TTF_TARGET "")
if(TARGET SDL2_ttf::SDL2_ttf)
  set(DUEL_TTF_TARGET SDL2_ttf::SDL2_ttf)
else()
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(DUEL_SDL2_TTF IMPORTED_TARGET SDL2_ttf)
    if(DUEL_SDL2_TTF_FOUND)
      set(DUEL_TTF_TARGET PkgConfig::DUEL_SDL2_TTF)
    endif()
  endif()
endif()

if(NOT PNG_FOUND OR NOT DUEL_TTF_TARGET)
  message(WARNING "The game window is not built: it needs SDL2_ttf and libpng (libsdl2-ttf-dev libpng-dev)")
  return()
endif()

file(GLOB DUEL_CLIENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM DUEL_CLIENT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
add_library(duel_client STATIC ${DUEL_CLIENT_SOURCES})
target_link_libraries(duel_client PUBLIC duel_driver duel_sound duel_sound_sdl SDL2::SDL2 ${DUEL_TTF_TARGET} PNG::PNG)

add_executable(duel ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(duel PRIVATE duel_client)
