// The port through which the play screen drives the player.
#include <gtest/gtest.h>

#include "game/player/ShPort.h"
#include "tests/play/play_support.h"

using namespace playtest;

TEST(PlayerPort, DrivesTheFieldsThePlayScreenWrites)
{
    Play play(stageFromText({".S", std::string(31, '#')}));
    const PlayerPortFactory ports = shPorts();
    std::unique_ptr<PlayerPort> port = ports(*play.sh);
    ASSERT_TRUE(port);
    EXPECT_EQ(&port->player(), play.sh);
    port->btnMigiStat() = 1;
    port->btnHidariStat() = 0;
    port->btnUeStat() = 0;
    port->jampPlayNum() = 3;
    EXPECT_EQ(play.sh->btnMigiStat, 1);
    EXPECT_EQ(play.sh->jampPlayNum, 3);
    port->link(play.root->gpuHaikei.get(), nullptr, nullptr);
    port->setOuterWalls(-500, 490, 15, 945);
    EXPECT_EQ(play.sh->kabeHidariDef, 15);
    EXPECT_EQ(play.sh->kabeMigiDef, 945);
    // Without a screen behind it the frame still runs and walks.
    port->play_loop();
    EXPECT_EQ(play.sh->getX(), 64);
    EXPECT_EQ(port->time(), 1);
    EXPECT_EQ(port->coin_get_now(), 0);
    port.reset();
    EXPECT_EQ(play.sh->playScreen, nullptr);

    // A player of another class gets no port.
    fieldtest::TestPlayer other(nullptr);
    EXPECT_FALSE(ports(other));
}
