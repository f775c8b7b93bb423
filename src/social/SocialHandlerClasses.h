#pragma once

// Registers the social network handlers with the object factory by network name.
void registerSocialHandlerClasses();
