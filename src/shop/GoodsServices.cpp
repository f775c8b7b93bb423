/*
 * Holds the one set of service functions, created on first use and never deleted, so it stays
 * usable during exit; installing replaces the whole set.
 */
#include "shop/GoodsServices.h"

#include <utility>

namespace {

GoodsServices& installedGoodsServices()
{
    static GoodsServices* services = new GoodsServices;
    return *services;
}

} // namespace

void setGoodsServices(GoodsServices services)
{
    installedGoodsServices() = std::move(services);
}

const GoodsServices& goodsServices()
{
    return installedGoodsServices();
}
