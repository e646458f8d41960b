#!/usr/bin/env python3
"""Writes the layouts of the meta-game screens as templates: the prize wheel and its slot, the key chest and
its box, the key bar, the skin and pet shops with their cards, the skin offer,
settings, boss intro, tips, no-ads offer and the hidden about panel with its tap area.

Usage: tools/ui/make_panels.py [asset folder]   (default: assets)
Writes Tamblewick/Prefabs/UI/<Name>.json under the asset folder. Standard library only.
"""
import json
import os
import sys

UI = "Tamblewick/Sprites/UI/"
OUT = "Tamblewick/Prefabs/UI/"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


FULL = rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))


def node(name, r, components=(), children=(), active=None):
    n = {"name": name, "rect": r}
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color="#FFFFFF"):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = UI + sprite
    return c


def text(t, size=48, color="#4A3426", align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color}


def button(name, label, pos, size=(300, 110), sprite="btn_blue", extra=(), active=None, label_size=46):
    return node(name, rect(pos, size), [image(sprite), {"type": "Button"}] + list(extra),
                [node("Label", FULL, [text(label, label_size, "#FFFFFF")])], active)


def dim():
    return node("Dim", FULL, [image(color=[0, 0, 0, 0.6])])


def body(size, children, name="Body", pos=(0, 0)):
    return node(name, rect(pos, size), [image(color="#FFF6E4")], children)


def title(t, y, color="#4A3426"):
    return node("Title", rect((0, y), (800, 100)), [text(t, 64, color)])


templates = {}

# --- prize wheel
templates["TurnAwardItem"] = node("TurnAwardItem", rect(size=(760, 760)), [
    {"type": "TurnAwardItem", "SkinImgObj": {"ref": "Skin"}, "RateText": {"ref": "Rate"}, "GoldText": {"ref": "Gold"}}], [
    node("Skin", rect((0, 270), (110, 110)), [{"type": "Image", "sprite": {"atlas": "Tamblewick/Sprites/people",
                                                                           "sprite": "skin_ninja"}}]),
    node("Rate", rect((0, 280), (160, 90)), [text("2X", 56, "#C0392B")]),
    node("Gold", rect((0, 280), (160, 90)), [text("100", 52, "#8A5A00")])])
templates["TurntabelPanel"] = node("TurntabelPanel", FULL, [
    {"type": "TurntabelPanel", "AdBtn": {"ref": "AdBtn"}, "TurnImgTrans": {"ref": "Wheel/Disc"},
     "GoldNumNumber": {"ref": "Gold"}, "TurnAwardItemPfb": {"prefab": OUT + "TurnAwardItem"}}], [
    dim(),
    title("幸运转盘", 700, "#FFFFFF"),
    node("Gold", rect((0, 560), (600, 110)), [text("0", 80, "#FFE27A"), {"type": "CountingNumber"}]),
    node("Wheel", rect((0, 60), (780, 780)), [], [
        node("Disc", rect(size=(760, 760)), [image("wheel")]),
        node("Pointer", rect((0, 400), (90, 90)), [image("pointer")])]),
    button("AdBtn", "再转一次", (0, -480), (420, 120), "btn_video"),
    button("CloseBtn", "下一关", (0, -640), (300, 110), "btn_buy")])
templates["TurntabelPanel"]["components"][0]["closeBtn"] = {"ref": "CloseBtn"}

# --- key chest
templates["BoxItem"] = node("BoxItem", rect(size=(240, 240)), [
    {"type": "BoxAwardItem", "itemImg": {"ref": "Img"}, "numLab": {"ref": "Num"}, "btn": {"ref": "Btn"},
     "goldIcon": UI + "box_gold"}], [
    node("Img", rect(size=(200, 200)), [image("box")]),
    # The button sits on its own clear picture, so its disabled tint leaves the box picture alone.
    node("Btn", rect(size=(200, 200)), [image(color=[1, 1, 1, 0]), {"type": "Button"}]),
    node("Num", rect((0, -95), (220, 70)), [text("0", 50, "#8A5A00")])])
templates["BoxAwardPanel"] = node("BoxAwardPanel", FULL, [
    {"type": "BoxAwardPanel", "boxAwardGrid": {"ref": "Body/Grid"}, "adBtnObj": {"ref": "Body/AdBtn"},
     "CloseBtnsObj": {"ref": "Body/CloseBtns"}, "PeopleImg": {"ref": "Body/People"}, "adBtn": {"ref": "Body/AdBtn"},
     "closeBtns": [{"ref": "Body/CloseBtns/Close"}]}], [
    dim(),
    body((960, 1400), [
        title("钥匙宝箱", 590),
        node("People", rect((0, 440), (180, 180)), [image()]),
        node("Grid", rect((0, -40), (780, 780)), [{"type": "GridLayoutGroup", "cellSize": [240, 240],
                                                   "spacing": [20, 20], "constraint": "FixedColumnCount", "constraintCount": 3}]),
        button("AdBtn", "更多钥匙", (-210, -560), (380, 120), "btn_video"),
        node("CloseBtns", rect((210, -560), (380, 120)), [], [button("Close", "关闭", (0, 0), (300, 110), "btn_red")])])])
templates["TopKeyPanel"] = node("TopKeyPanel", rect((0, 0), (360, 120), (0.5, 1), pivot=(0.5, 1)), [
    {"type": "TopKeyPanel", "keyImages": [{"ref": "K0"}, {"ref": "K1"}, {"ref": "K2"}],
     "noKeySprite": UI + "key_off", "hasKeySprite": UI + "key_on"}], [
    node("K%d" % i, rect((-110 + 110 * i, -50), (100, 100)), [image("key_off")]) for i in range(3)])


# --- shops
def card(kind, pet):
    f = (lambda s, p: p) if pet else (lambda s, p: s)
    comp = {"type": kind, f("bgImg", "BgImg"): {"ref": "Bg"}, f("buyBtnImg", "BuyBtnImg"): {"ref": "Buy"},
            f("roleImg", "RoleImg"): {"ref": "Pic"}, f("buyBtn", "BuyBtn"): {"ref": "Buy"},
            f("priceObj", "PriceObj"): {"ref": "Buy/Price"}, f("priceLab", "PriceLab"): {"ref": "Buy/Price"},
            f("bought", "Bought"): UI + "btn_bought", f("selectedSprite", "SelectedSprite"): UI + "card_selected",
            f("selectBtn", "SelectBtn"): {"ref": "Bg"}}
    if pet:
        comp["AdsBtnSprite"] = UI + "btn_video_play"  # the price label is hidden: the picture says "video"
    return node(kind.replace("BuyItem", "Item"), rect(size=(260, 264)), [comp], [
        node("Bg", FULL, [image("card"), {"type": "Button"}]),
        # The picture lets a tap through to the card, which selects it.
        node("Pic", rect((0, 30), (170, 170)), [dict(image(), raycastTarget=False)]),
        node("Buy", rect((0, -92), (200, 66)), [image("btn_buy"), {"type": "Button"}], [
            node("Price", FULL, [text("0", 40, "#FFFFFF")])])])


templates["RoleItem"] = card("RoleBuyItem", False)
templates["PetItem"] = card("PetBuyItem", True)


def shop(name, kind, group_field, title_text, extra):
    comp = {"type": kind, group_field: {"ref": "Body/Group"}, "ChildPanelRect": {"ref": "Body"},
            "closeBtn": {"ref": "Body/CloseBtn"}, "adsGoldBtn": {"ref": "Body/GoldBtn"}}
    comp.update(extra)
    # The body stops under the top bar, which stays in sight with the gold to spend.
    return node(name, FULL, [{"type": "CanvasGroup"}, comp], [
        dim(),
        body((1040, 1640), [
            title(title_text, 765),
            node("Group", rect((0, 715), (828, 1368), pivot=(0.5, 1)), [
                {"type": "GridLayoutGroup", "cellSize": [260, 264], "spacing": [24, 12], "constraint": "FixedColumnCount",
                 "constraintCount": 3}]),
            button("GoldBtn", "看视频 +100 金币", (-230, -750), (460, 120), "btn_video", label_size=40),
            button("CloseBtn", "关闭", (260, -750), (300, 120), "btn_red")], pos=(0, -80))])


templates["RoleListPanel"] = shop("RoleListPanel", "RoleListPanel", "itemGroup", "皮肤", {})
templates["PetListPanel"] = shop("PetListPanel", "PetListPanel", "ItemsGroup", "宠物",
                                 {"PetItemUIPfb": {"prefab": OUT + "PetItem"}})
templates["SkinAwardPanel"] = node("SkinAwardPanel", FULL, [
    {"type": "SkinAwardPanel", "PanelRect": {"ref": "Body"}, "SkinImg": {"ref": "Body/Skin"},
     "adBtn": {"ref": "Body/AdBtn"}, "closeBtn": {"ref": "Body/CloseBtn"}}], [
    dim(),
    body((860, 1000), [
        title("新皮肤", 380),
        node("Skin", rect((0, 80), (360, 360)), [image()]),
        button("AdBtn", "看视频领取", (0, -230), (440, 120), "btn_video"),
        button("CloseBtn", "放弃", (0, -390), (300, 110), "btn_red")])])

# --- small panels
templates["SettingPanel"] = node("SettingPanel", FULL, [
    {"type": "SettingPanel", "AudioState": {"ref": "Body/Sound/State"}, "Slider": {"ref": "Body/Slider"},
     "PlaySprite": UI + "sound_on", "MuteSprite": UI + "sound_off", "audioBtn": {"ref": "Body/Sound"},
     "closeBtn": {"ref": "Body/CloseBtn"}}], [
    dim(),
    body((860, 900), [
        title("设置", 340),
        node("Sound", rect((0, 140), (200, 200)), [image(color=[1, 1, 1, 0]), {"type": "Button"}], [
            node("State", FULL, [image("sound_on")])]),
        node("SizeLabel", rect((0, -40), (700, 80)), [text("摇杆大小", 48)]),
        node("Slider", rect((0, -140), (600, 60)), [image("slider_bar"), {"type": "Slider", "fillRect": {"ref": "Body/Slider/Fill"},
                                                                         "handleRect": {"ref": "Body/Slider/Handle"}}], [
            node("Fill", rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1)), [image("slider_fill")]),
            node("Handle", rect(size=(80, 80), anchor=(1, 0.5)), [image("knob", "#F0A046")])]),
        button("CloseBtn", "关闭", (0, -330), (300, 110), "btn_red")])])
templates["BossPanel"] = node("BossPanel", FULL, [
    {"type": "BossPanel", "BossRect": {"ref": "Boss"}, "OtherObj": {"ref": "Other"}, "BtnObj": {"ref": "Btn"}}], [
    dim(),
    # A card of its own: the intro comes over the end screen, whose buttons would show through the dim.
    node("Back", rect((0, 40), (860, 1160)), [image(color="#FFF6E4")]),
    node("Boss", rect((0, 200), (520, 520)), [{"type": "Image", "sprite": {"atlas": "Tamblewick/Sprites/people",
                                                                          "sprite": "skin_devil"}}]),
    node("Other", rect((0, -160), (900, 200)), [text("BOSS 关卡", 96, "#FF5A4A")]),
    button("Btn", "开始", (0, -420), (360, 130), "btn_buy")])
templates["TipsPanel"] = node("TipsPanel", FULL, [
    {"type": "TipsPanel", "MsgText": {"ref": "Body/Msg"}, "closeBtn": {"ref": "Body/CloseBtn"}}], [
    dim(),
    body((760, 460), [
        node("Msg", rect((0, 70), (680, 160)), [text("", 54)]),
        button("CloseBtn", "好的", (0, -130), (280, 110), "btn_blue")])])
templates["NoAdsPanel"] = node("NoAdsPanel", FULL, [
    {"type": "NoAdsPanel", "closeAdsBtn": {"ref": "Body/CloseAdsBtn"}, "closeBtn": {"ref": "Body/CloseBtn"}}], [
    dim(),
    body((800, 640), [
        title("去除广告", 220),
        button("CloseAdsBtn", "关闭横幅", (0, 10), (380, 120), "btn_buy"),
        button("CloseBtn", "关闭", (0, -190), (300, 110), "btn_red")])])
templates["About"] = node("About", FULL, [image(color=[0, 0, 0, 0.75]), {"type": "Button"},
                                          {"type": "AboutCo", "_verText": {"ref": "Ver"}}], [
    node("Ver", rect(size=(600, 120)), [text("", 72, "#FFFFFF")])])
templates["TouchArea"] = node("TouchArea", rect((0, 0), (140, 140), (0, 1), pivot=(0, 1)), [
    image(), {"type": "Button"}, {"type": "TouchCo", "_aboutTemplate": {"prefab": OUT + "About"}}])

asset_dir = sys.argv[1] if len(sys.argv) > 1 else "assets"
out = os.path.join(asset_dir, OUT)
os.makedirs(out, exist_ok=True)
for name, t in templates.items():
    with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(t, f, indent=1, ensure_ascii=False)
        f.write("\n")
print(f"{len(templates)} templates -> {out}")
