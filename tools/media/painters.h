// The picture painters, one family per source file. Each returns a picture of
// exactly the size the manifest lists for it.
#pragma once

#include <string>

#include "tools/media/image.h"

namespace media {

// Play field (paint_play.cpp).
enum class Indicator { SmallBall, BigBall, Fireball, Floor, PlasmaGun, Sticky, BallGun };
Image paint_indicator(Indicator kind);
Image paint_ball_strip(bool fire);
enum class BatLook { Normal, Frozen, Webbed };
Image paint_bat(BatLook look, int frames);
Image paint_bat_end(bool left);
Image paint_life_icon();
Image paint_floor_wall();
Image paint_lightning_gun();
Image paint_plasma_gun();
Image paint_ball_gun();
Image paint_shot_strip();
Image paint_lightning_strip();

// Creatures and events (paint_creatures.cpp).
Image paint_rock_strip();
Image paint_flying_object();
Image paint_sticky_strip();
Image paint_lizard();
Image paint_egg();
Image paint_boss_life();
Image paint_boss_bullet();
Image paint_black_hole();
Image paint_web();
Image paint_cloud(int width, int height, int seed);
Image paint_loading();
Image paint_cursor();

// Level objects by type and hit-point state (paint_objects.cpp).
Image paint_object(int type, int state);

// Menus (paint_menu.cpp).
Image paint_menu_frame();
Image paint_menu_panel(int which);  // 0 main, 1 options, 2 profiles, 3 name entry
Image paint_sky();
Image paint_panel_half(bool lower);
Image paint_help_background();
Image paint_pack_background();
Image paint_slot_toggle();
Image paint_button_plate();
Image paint_fullscreen_toggle();
Image paint_slider_thumb();
Image paint_options_picture();
Image paint_dialog_panel();
Image paint_eyes();
Image paint_flare();
Image paint_difficulty(int level);             // 0 easy, 1 normal, 2 hard
Image paint_pack_picture(int pack, int look);  // look 0 locked, 1 normal, 2 hover
Image paint_intro(int which);

// Backgrounds and the puzzle (paint_scenes.cpp).
Image paint_background(int number);
Image paint_puzzle_background();
Image paint_puzzle_piece(int piece);  // 1..10

// Particle textures pl_00 .. pl_49 (paint_particles.cpp).
Image paint_particle(int number);

}  // namespace media
