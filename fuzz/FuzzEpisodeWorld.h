#pragma once
// The world a package-save fuzz target loads its input into: an in-memory
// device holding one small package's files under "/bundle/", an application
// over it (documents under "/docs") and the package's episode loaded from
// "/bundle/episode.xml". Made once per process and never destroyed.
#include "../tests/support/MemoryDevice.h"

#include "application/Application.h"
#include "core/Device.h"
#include "model/Game.h"
#include "model/LogicEpisode.h"
#include "model/conditions/ConditionClasses.h"

#include <map>
#include <ostream>
#include <string>

struct FuzzEpisodeWorld {
    MemoryDevice* device = new MemoryDevice;
    Application application;
    LogicEpisode episode;

    FuzzEpisodeWorld(const std::string& name, const std::map<std::string, std::string>& files) : episode(name)
    {
        for (const auto& [file, text] : files)
            device->files["/bundle/" + file] = text;
        Device::setInstance(device);
        registerConditionClasses();
        application.setDataRoot("/bundle");
        application.setDocumentsRoot("/docs");
        Application::setInstance(&application);
        episode.load("/bundle/episode.xml");
    }
};

// The reactions and properties of a package's state, a line each, for
// comparing a state with the one read back from its written file.
inline void writeFuzzReactionsAndProperties(std::ostream& out, Game& game)
{
    for (const LogicReactionInfo& reaction : game.getLastReactions())
        out << reaction.toString() << '@' << reaction.getTime() << '\n';
    for (const Game::ReactionInfo& reaction : game.getMadeReactions())
        out << reaction.toString() << 'x' << reaction.getUseCount() << '\n';
    for (const auto& [key, value] : game.getProperties())
        out << key << '=' << value << '\n';
}
