#pragma once

// Registers the social screens and widgets by their names in the data files.
void registerSocialClasses();
