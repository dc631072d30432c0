// The picture painters, one family per source file. Each returns a picture of
// exactly the size the manifest lists for it.
#pragma once

#include <string>

#include "tools/media/image.h"

namespace media {

// Play field (paint_play.cpp).
enum class Indicator { SmallBall, BigBall, Fireball, Floor, PlasmaGun, Sticky, BallGun };
Image PaintIndicator(Indicator kind);
Image PaintBallStrip(bool fire);
enum class BatLook { Normal, Frozen, Webbed };
Image PaintBat(BatLook look, int frames);
Image PaintBatEnd(bool left);
Image PaintLifeIcon();
Image PaintFloorWall();
Image PaintLightningGun();
Image PaintPlasmaGun();
Image PaintBallGun();
Image PaintShotStrip();
Image PaintLightningStrip();

// Creatures and events (paint_creatures.cpp).
Image PaintRockStrip();
Image PaintFlyingObject();
Image PaintStickyStrip();
Image PaintLizard();
Image PaintEgg();
Image PaintBossLife();
Image PaintBossBullet();
Image PaintBlackHole();
Image PaintWeb();
Image PaintCloud(int width, int height, int seed);
Image PaintLoading();
Image PaintCursor();

// Level objects by type and hit-point state (paint_objects.cpp).
Image PaintObject(int type, int state);

// A boss's strip shrunk to frames of the given size (paint_help.cpp).
Image PaintHelpBoss(int type, int frame_w, int frame_h);

// Menus (paint_menu.cpp).
Image PaintMenuFrame();
Image PaintMenuPanel(int which);  // 0 main, 1 options, 2 profiles, 3 name entry
Image PaintSky();
Image PaintPanelHalf(bool lower);
Image PaintHelpBackground();
Image PaintPackBackground();
Image PaintSlotToggle();
Image PaintButtonPlate();
Image PaintFullscreenToggle();
Image PaintSliderThumb();
Image PaintOptionsPicture();
Image PaintDialogPanel();
Image PaintEyes();
Image PaintFlare();
Image PaintDifficulty(int level);            // 0 easy, 1 normal, 2 hard
Image PaintPackPicture(int pack, int look);  // look 0 locked, 1 normal, 2 hover
Image PaintIntro(int which);

// Backgrounds and the puzzle (paint_scenes.cpp).
Image PaintBackground(int number);
Image PaintPuzzleBackground();
Image PaintPuzzlePiece(int piece);  // 1..10

// Particle textures pl_00 .. pl_49 (paint_particles.cpp).
Image PaintParticle(int number);

}  // namespace media
