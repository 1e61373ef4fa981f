#pragma once

namespace driver {

class ScriptDriver;

// `bot on` / `bot off`: the player bot decides before every frame while on.
void InstallPlayerBot(ScriptDriver& driver);

}  // namespace driver
