// ConfiguratorInstall.h - how the configurator joins the catalogue at start-up.
//
// The catalogue never links the configurator; the host calls InstallConfigurator once at
// start-up, before the data server initialises, and the configurator then serves the catalogue
// through the catalogue's own seams: its classes take the object factory's places of the
// stand-ins, data servers make their condition and configuration object servers through its
// makers, and the attributes' condition lookup finds complexes in the current data server's
// condition server.
#pragma once

// Installs all of them; installing again changes nothing.
void InstallConfigurator();
// Returns the catalogue to its stand-ins and removes the makers and the lookup.
void UninstallConfigurator();
