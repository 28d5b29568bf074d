graph [
  name "Zachary's Karate Club"
  node [
    id 0
    label "m0"
    club "Mr. Hi"
  ]
  node [
    id 1
    label "m1"
    club "Mr. Hi"
  ]
  node [
    id 2
    label "m2"
    club "Mr. Hi"
  ]
  node [
    id 3
    label "m3"
    club "Mr. Hi"
  ]
  node [
    id 4
    label "m4"
    club "Mr. Hi"
  ]
  node [
    id 5
    label "m5"
    club "Mr. Hi"
  ]
  node [
    id 6
    label "m6"
    club "Mr. Hi"
  ]
  node [
    id 7
    label "m7"
    club "Mr. Hi"
  ]
  node [
    id 8
    label "m8"
    club "Mr. Hi"
  ]
  node [
    id 9
    label "m9"
    club "Officer"
  ]
  node [
    id 10
    label "m10"
    club "Mr. Hi"
  ]
  node [
    id 11
    label "m11"
    club "Mr. Hi"
  ]
  node [
    id 12
    label "m12"
    club "Mr. Hi"
  ]
  node [
    id 13
    label "m13"
    club "Mr. Hi"
  ]
  node [
    id 14
    label "m14"
    club "Officer"
  ]
  node [
    id 15
    label "m15"
    club "Officer"
  ]
  node [
    id 16
    label "m16"
    club "Mr. Hi"
  ]
  node [
    id 17
    label "m17"
    club "Mr. Hi"
  ]
  node [
    id 18
    label "m18"
    club "Officer"
  ]
  node [
    id 19
    label "m19"
    club "Mr. Hi"
  ]
  node [
    id 20
    label "m20"
    club "Officer"
  ]
  node [
    id 21
    label "m21"
    club "Mr. Hi"
  ]
  node [
    id 22
    label "m22"
    club "Officer"
  ]
  node [
    id 23
    label "m23"
    club "Officer"
  ]
  node [
    id 24
    label "m24"
    club "Officer"
  ]
  node [
    id 25
    label "m25"
    club "Officer"
  ]
  node [
    id 26
    label "m26"
    club "Officer"
  ]
  node [
    id 27
    label "m27"
    club "Officer"
  ]
  node [
    id 28
    label "m28"
    club "Officer"
  ]
  node [
    id 29
    label "m29"
    club "Officer"
  ]
  node [
    id 30
    label "m30"
    club "Officer"
  ]
  node [
    id 31
    label "m31"
    club "Officer"
  ]
  node [
    id 32
    label "m32"
    club "Officer"
  ]
  node [
    id 33
    label "m33"
    club "Officer"
  ]
  edge [
    source 0
    target 1
    weight 4
  ]
  edge [
    source 0
    target 2
    weight 5
  ]
  edge [
    source 0
    target 3
    weight 3
  ]
  edge [
    source 0
    target 4
    weight 3
  ]
  edge [
    source 0
    target 5
    weight 3
  ]
  edge [
    source 0
    target 6
    weight 3
  ]
  edge [
    source 0
    target 7
    weight 2
  ]
  edge [
    source 0
    target 8
    weight 2
  ]
  edge [
    source 0
    target 10
    weight 2
  ]
  edge [
    source 0
    target 11
    weight 3
  ]
  edge [
    source 0
    target 12
    weight 1
  ]
  edge [
    source 0
    target 13
    weight 3
  ]
  edge [
    source 0
    target 17
    weight 2
  ]
  edge [
    source 0
    target 19
    weight 2
  ]
  edge [
    source 0
    target 21
    weight 2
  ]
  edge [
    source 0
    target 31
    weight 2
  ]
  edge [
    source 1
    target 2
    weight 6
  ]
  edge [
    source 1
    target 3
    weight 3
  ]
  edge [
    source 1
    target 7
    weight 4
  ]
  edge [
    source 1
    target 13
    weight 5
  ]
  edge [
    source 1
    target 17
    weight 1
  ]
  edge [
    source 1
    target 19
    weight 2
  ]
  edge [
    source 1
    target 21
    weight 2
  ]
  edge [
    source 1
    target 30
    weight 2
  ]
  edge [
    source 2
    target 3
    weight 3
  ]
  edge [
    source 2
    target 7
    weight 4
  ]
  edge [
    source 2
    target 8
    weight 5
  ]
  edge [
    source 2
    target 9
    weight 1
  ]
  edge [
    source 2
    target 13
    weight 3
  ]
  edge [
    source 2
    target 27
    weight 2
  ]
  edge [
    source 2
    target 28
    weight 2
  ]
  edge [
    source 2
    target 32
    weight 2
  ]
  edge [
    source 3
    target 7
    weight 3
  ]
  edge [
    source 3
    target 12
    weight 3
  ]
  edge [
    source 3
    target 13
    weight 3
  ]
  edge [
    source 4
    target 6
    weight 2
  ]
  edge [
    source 4
    target 10
    weight 3
  ]
  edge [
    source 5
    target 6
    weight 5
  ]
  edge [
    source 5
    target 10
    weight 3
  ]
  edge [
    source 5
    target 16
    weight 3
  ]
  edge [
    source 6
    target 16
    weight 3
  ]
  edge [
    source 8
    target 30
    weight 3
  ]
  edge [
    source 8
    target 32
    weight 3
  ]
  edge [
    source 8
    target 33
    weight 4
  ]
  edge [
    source 9
    target 33
    weight 2
  ]
  edge [
    source 13
    target 33
    weight 3
  ]
  edge [
    source 14
    target 32
    weight 3
  ]
  edge [
    source 14
    target 33
    weight 2
  ]
  edge [
    source 15
    target 32
    weight 3
  ]
  edge [
    source 15
    target 33
    weight 4
  ]
  edge [
    source 18
    target 32
    weight 1
  ]
  edge [
    source 18
    target 33
    weight 2
  ]
  edge [
    source 19
    target 33
    weight 1
  ]
  edge [
    source 20
    target 32
    weight 3
  ]
  edge [
    source 20
    target 33
    weight 1
  ]
  edge [
    source 22
    target 32
    weight 2
  ]
  edge [
    source 22
    target 33
    weight 3
  ]
  edge [
    source 23
    target 25
    weight 5
  ]
  edge [
    source 23
    target 27
    weight 4
  ]
  edge [
    source 23
    target 29
    weight 3
  ]
  edge [
    source 23
    target 32
    weight 5
  ]
  edge [
    source 23
    target 33
    weight 4
  ]
  edge [
    source 24
    target 25
    weight 2
  ]
  edge [
    source 24
    target 27
    weight 3
  ]
  edge [
    source 24
    target 31
    weight 2
  ]
  edge [
    source 25
    target 31
    weight 7
  ]
  edge [
    source 26
    target 29
    weight 4
  ]
  edge [
    source 26
    target 33
    weight 2
  ]
  edge [
    source 27
    target 33
    weight 4
  ]
  edge [
    source 28
    target 31
    weight 2
  ]
  edge [
    source 28
    target 33
    weight 2
  ]
  edge [
    source 29
    target 32
    weight 4
  ]
  edge [
    source 29
    target 33
    weight 2
  ]
  edge [
    source 30
    target 32
    weight 3
  ]
  edge [
    source 30
    target 33
    weight 3
  ]
  edge [
    source 31
    target 32
    weight 4
  ]
  edge [
    source 31
    target 33
    weight 4
  ]
  edge [
    source 32
    target 33
    weight 5
  ]
]
