import json, math, os, random
from geom import fits, CURVES, SLOTS

rng = random.Random(20240611)
NAMES = list(CURVES)
MIRROR = {"90L":"90R","90R":"90L","180L":"180R","180R":"180L",
          "270L_H":"270R_H","270R_H":"270L_H","270L_D":"270R_D","270R_D":"270L_D"}

def weights(tier):
    # tier 0 easy .. 3 hard: share of 90 / 180 / 270 curves and the straights offered
    return [
        ({90:8,180:2,270:0}, [3,4,5,5,4]),
        ({90:6,180:3,270:1}, [2,3,3,4,5]),
        ({90:4,180:3,270:3}, [1,2,2,3,4]),
        ({90:3,180:3,270:4}, [1,1,2,2,3]),
    ][tier]

def pick_curve(tier, prev_dir):
    w, _ = weights(tier)
    deg = rng.choices([90,180,270], [w[90],w[180],w[270]])[0]
    # lean to the other side of the last curve so the road snakes instead of spiralling
    d = -prev_dir if prev_dir and rng.random() < 0.75 else rng.choice([-1,1])
    side = "L" if d < 0 else "R"
    if deg == 270:
        return "270%s_%s" % (side, rng.choice("HD")), d
    return "%d%s" % (deg, side), d

def make(tier, nsteps, tries=4000):
    _, straights = weights(tier)
    for _ in range(tries):
        steps=[]; d=0
        for i in range(nsteps):
            name, d = pick_curve(tier, d)
            steps.append((name, rng.choice(straights)))
        if fits(steps): return steps
    raise RuntimeError("no recipe for tier %d n %d" % (tier, nsteps))

def recipe_json(num, steps):
    return {"TrackNum": num, "TrackType": [{"curveName": c, "straightNum": s} for c, s in steps]}

# ---- endless recipes: 32, four tiers of eight
endless = []
plan = [(0,3),(0,3),(0,4),(0,3),(0,4),(0,4),(0,5),(0,4),
        (1,4),(1,5),(1,4),(1,5),(1,6),(1,5),(1,6),(1,5),
        (2,5),(2,6),(2,6),(2,7),(2,5),(2,7),(2,6),(2,7),
        (3,6),(3,7),(3,8),(3,7),(3,8),(3,6),(3,8),(3,7)]
seen=set()
for tier, n in plan:
    while True:
        st = make(tier, n)
        if tuple(st) not in seen: break
    seen.add(tuple(st)); endless.append(st)
used = {c for st in endless for c,_ in st}
assert used == set(NAMES), used

# ---- endless levels: 20, speed 3.5 up by 0.1, reward 10 up by 5
tiers_of = {t:[i+1 for i in range(len(plan)) if plan[i][0]==t] for t in range(4)}
levels=[]
for i in range(20):
    if i < 4: pool = tiers_of[0]
    elif i < 8: pool = tiers_of[0][4:] + tiers_of[1][:4]
    elif i < 12: pool = tiers_of[1]
    elif i < 16: pool = tiers_of[1][4:] + tiers_of[2]
    elif i < 18: pool = tiers_of[2][2:] + tiers_of[3][:4]
    else: pool = tiers_of[3]
    nums = sorted(rng.sample(pool, 3 if i < 4 else 4))
    levels.append({"Level": i+1, "MoveSpeed": round(3.5+0.1*i,1), "TrackNums": nums, "CoinNum": 10+5*i})

# ---- level recipes and levels: 4 ranks of 12
level_recipes=[]; checkpoints=[]
cost_stars=[0,1,3,5,7,9,11,13,15,17,19,21]
for rank in range(1,5):
    for k in range(12):
        idx=(rank-1)*12+k
        frac=k/11.0
        tier = min(3, (rank-1) + (1 if frac > 0.6 else 0))
        n = [4,6,8,9][rank-1] + int(round(frac*[3,3,3,4][rank-1]))
        st = make(tier, n)
        num = idx+1
        level_recipes.append((num, st))
        nums=[num]
        if rank >= 2:
            mir=[(MIRROR[c],s) for c,s in st]
            level_recipes.append((100+num, mir))
            nums.append(100+num)
        curves=len(st)
        slots=sum(SLOTS[CURVES[c][0]] for c,_ in st)
        total=max(2, int(round(slots*(0.45+0.05*rank+0.05*frac))))
        need_h=max(1, min(total, int(math.ceil(total*(0.45+0.1*rank+0.1*frac)))))
        combo=max(2, min(curves, int(math.ceil(curves*(0.35+0.12*rank+0.1*frac)))))
        diamond = (k % 3 != 2)   # every third level is bought by adverts
        if diamond:
            cost = [60,150,260,400][rank-1] + k*[10,15,20,30][rank-1]
            utype="diamond"
        else:
            cost = [2,3,4,5][rank-1] + (1 if k>=6 else 0)
            utype="adv"
        speed = round([3.5,4.0,4.5,5.0][rank-1] + k*[0.05,0.05,0.06,0.08][rank-1], 2)
        checkpoints.append({
            "checkPointName": "%d-%d" % (rank, k+1), "rank": rank, "MoveSpeed": speed,
            "TrackNums": nums, "unlockType": utype, "unlockCost": cost,
            "costStars": cost_stars[k], "comboNum": combo, "heartNum": need_h,
            "rewardDiamondNum": [20,40,60,90][rank-1] + k*[2,3,4,5][rank-1],
            "totalHeartNum": total, "hadStars": 0,
            "status": 2 if idx == 0 else 0, "isPass": False, "curUnlockCost": cost})
level_recipes.sort(key=lambda r: r[0])

# ---- cars
cars=[]
def car(t,name,u,cost,get=0): cars.append({"carType":t,"carName":name,"unlockType":u,"unlockCost":cost,
    "isGet":get,"colorId":1,"isGetColor2":0,"isGetColor3":0,"isGetColor4":0})
car("Normal","Normal_01","diamond",0,1)
car("Normal","Normal_02","diamond",300)
car("Normal","Normal_03","adv",3)
car("Normal","Normal_04","share",1)
car("Normal","Normal_05","diamond",800)
car("Classic","Classic_01","diamond",1500)
car("Classic","Classic_02","adv",5)
car("Classic","Classic_03","dailySign",0)
car("Classic","Classic_04","diamond",2500)
car("Ultimate","Ultimate_01","diamond",4000)
car("Ultimate","Ultimate_02","adv",8)
car("Ultimate","Ultimate_03","diamond",6000)
car("Ultimate","Ultimate_04","share",1)
car("VIP","VIP_01","rmb",0)
car("VIP","VIP_02","diamond",12000)
car("VIP","VIP_03","adv",12)
car("VIP","VIP_04","rmb",0)

# ---- achievements: (label, cumulative?, condition, reward, text)
A = [
 ("scoreInSingleRound",False,[10,25,50,80,120,200],[10,20,40,80,150,300],"Score {} in one run"),
 ("cumulativeScore",True,[20,60,150,300],[15,40,100,250],"Reach a best score of {}"),
 ("consecutivePerfectTurns",False,[3,6,10,15,25],[10,25,50,100,250],"Make {} perfect turns in a row"),
 ("feverMode",True,[1,2,4,6],[15,40,100,200],"Reach fever {} times in one run"),
 ("cumulativeDiamond",True,[100,500,1500,4000,10000],[20,50,120,300,600],"Collect {} diamonds on the track"),
 ("cumulativePerfectTurns",True,[8,20,35],[30,80,200],"Chain {} perfect turns"),
 ("exactilyScore",False,[15,40,77,150],[15,40,120,300],"End a run with a score of {} or more"),
 ("scoreWithoutPerfectTurns",False,[10,20,40,60],[20,50,120,250],"Score {} curves in a row without a perfect turn"),
]
items=[]
for label,cum,conds,rews,text in A:
    for step,(c,r) in enumerate(zip(conds,rews)):
        items.append((step, label, cum, c, r, text.format(c)))
# the queue mixes the kinds: first steps of every kind, then the second steps, and so on
items.sort(key=lambda t:(t[0], [a[0] for a in A].index(t[1])))
achievements=[]
for i,(step,label,cum,c,r,text) in enumerate(items):
    adv = (i % 2 == 1)
    achievements.append({"id":i+1,"label":label,"isShowCumulative":cum,"condition":c,"describe":text,
        "unlockType":"adv" if adv else "diamond","unlockCost": (2+step) if adv else r*2,
        "rewardDiamond":r,"curUnlockCost":0,"status":0})

def dump(path, rows):
    with open(path,"w",encoding="utf-8") as f:
        f.write("[\n")
        for i,row in enumerate(rows):
            f.write("  "+json.dumps(row,ensure_ascii=False,separators=(", ",": ")))
            f.write(",\n" if i+1<len(rows) else "\n")
        f.write("]\n")

# The shipped data folder of this checkout, wherever it lies.
out=os.path.join(os.path.dirname(os.path.abspath(__file__)),"..","..","assets","Configure")+os.sep
dump(out+"TrackJson.json",[recipe_json(i+1,st) for i,st in enumerate(endless)])
dump(out+"CheckPointTrackJson.json",[recipe_json(n,st) for n,st in level_recipes])
dump(out+"LevelJson.json",levels)
dump(out+"CarCollectJson.json",cars)
dump(out+"AchievementJson.json",achievements)
dump(out+"CheckPointJson.json",checkpoints)
print(len(endless), len(levels), len(level_recipes), len(checkpoints), len(cars), len(achievements))
