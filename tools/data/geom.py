import math
CURVES = {"90L":(90,-1),"90R":(90,1),"180L":(180,-1),"180R":(180,1),
          "270L_H":(270,-1),"270R_H":(270,1),"270L_D":(270,-1),"270R_D":(270,1)}
SLOTS = {90:2,180:3,270:4}

def lay(steps, R=2.5, L=1.75, start=4.0, end=6.0, ds=0.25):
    """centre line samples: list of (x,z,s,piece,is270)"""
    pts=[]; x=0.0; z=0.0; th=0.0; s=0.0; piece=0
    def straight(length, pc, is270=False):
        nonlocal x,z,s
        n=max(1,int(math.ceil(length/ds)))
        dx=math.sin(th); dz=math.cos(th)
        for i in range(n):
            pts.append((x,z,s,pc,is270)); x+=dx*length/n; z+=dz*length/n; s+=length/n
    def arc(deg, d, pc, is270=False):
        nonlocal x,z,th,s
        length=math.radians(deg)*R
        n=max(2,int(math.ceil(length/ds)))
        # centre to the turn side: right of heading is (cos th, -sin th)
        cx = x + d*R*math.cos(th); cz = z - d*R*math.sin(th)
        for i in range(n):
            pts.append((x,z,s,pc,is270))
            th += d*math.radians(deg)/n
            x = cx - d*R*math.cos(th); z = cz + d*R*math.sin(th)
            s += length/n
    straight(start, piece); piece+=1
    for name, sn in steps:
        deg,d = CURVES[name]
        if deg==270:
            straight(2*R, piece, True); arc(270,d,piece,True); straight(2*R,piece,True)
        else:
            arc(deg,d,piece)
        piece+=1
        if sn in (3,4,5):
            straight(sn*L, piece); piece+=1
        else:
            for k in range(sn):
                straight(L, piece); piece+=1
    straight(end, piece)
    pts.append((x,z,s,piece,False))
    return pts

def clearance(steps, R=2.5, L=1.75, along=2.5):
    pts=lay(steps,R,L)
    best=1e9
    for i in range(len(pts)):
        xi,zi,si,pi,ti=pts[i]
        for j in range(i+1,len(pts)):
            xj,zj,sj,pj,tj=pts[j]
            if sj-si<=along: continue
            if pi==pj and ti: continue
            d=math.hypot(xi-xj,zi-zj)
            if d<best: best=d
    return best

def ok(steps, need):
    return all(clearance(steps,R,L) >= need for R in (2.0,2.5,3.0) for L in (1.5,2.0))

def min_clear(steps, R, L, need, along=2.5, ds=0.4):
    pts=lay(steps,R,L,ds=ds)
    cell=need
    grid={}
    for idx,(x,z,s,pc,t) in enumerate(pts):
        grid.setdefault((int(math.floor(x/cell)),int(math.floor(z/cell))),[]).append(idx)
    best=1e9
    for idx,(x,z,s,pc,t) in enumerate(pts):
        cx,cz=int(math.floor(x/cell)),int(math.floor(z/cell))
        for ox in (-1,0,1):
            for oz in (-1,0,1):
                for j in grid.get((cx+ox,cz+oz),()):
                    if j<=idx: continue
                    xj,zj,sj,pj,tj=pts[j]
                    if sj-s<=along: continue
                    if pj==pc and t: continue
                    d=math.hypot(x-xj,z-zj)
                    if d<best: best=d
    return best

def fits(steps):
    for R in (2.0,2.5,3.0):
        need=min(2.4,0.95*R)
        for L in (1.5,2.0):
            if min_clear(steps,R,L,need) < need: return False
    return True
